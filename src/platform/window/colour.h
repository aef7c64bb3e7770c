#pragma once

#include <cstdint>
#include <optional>

namespace plat {

// A colour as the game stores it: 0x00BBGGRR, red in the lowest byte. A value
// with the top bit set names a system colour by the index in its low 24 bits.
using Colour = int32_t;

constexpr Colour rgb(int r, int g, int b) {
    return (b << 16) | (g << 8) | r;
}
constexpr bool isSystemColour(Colour c) {
    return (static_cast<uint32_t>(c) & 0x80000000u) != 0;
}
constexpr Colour systemColour(int index) {
    return static_cast<Colour>(0x80000000u | static_cast<uint32_t>(index));
}

// The RGB value of a system colour index, as a classic desktop theme has it.
Colour GetSysColor(int index);

// A colour ready to paint: system colours resolved to their RGB value.
Colour resolveColour(Colour c);

}  // namespace plat
