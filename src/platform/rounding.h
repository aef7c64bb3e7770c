#pragma once

#include <cmath>

namespace plat {

// A fraction made whole the way the game always does it: to the nearest whole
// number, an exact half going to the even neighbour (2.5 gives 2, 3.5 gives 4).
inline long CInt(double value) {
    double r = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5) r = 2.0 * std::round(value / 2.0);
    return static_cast<long>(r);
}

}  // namespace plat
