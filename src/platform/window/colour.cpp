/*
 * Turns a stored colour into a plain RGB value: -1 passes through unchanged, system colours map to
 * fixed values by index, and any other colour keeps only its low 24 bits.
 */
#include "platform/window/colour.h"

namespace plat {

// Any index other than the four listed falls back to black.
Colour GetSysColor(int index) {
    switch (index) {
        case 5:  // window background
            return rgb(255, 255, 255);
        case 8:  // window text
            return rgb(0, 0, 0);
        case 15:  // button face
            return rgb(240, 240, 240);
        case 18:  // button text
            return rgb(0, 0, 0);
        default:
            return rgb(0, 0, 0);
    }
}

Colour resolveColour(Colour c) {
    if (c == -1) return c;
    // A system colour's low 24 bits are its index for GetSysColor.
    if (isSystemColour(c))
        return GetSysColor(static_cast<int>(static_cast<uint32_t>(c) & 0xFFFFFF));
    return c & 0xFFFFFF;
}

}  // namespace plat
