#pragma once

#include "platform/rounding.h"

// The part of the screen the table is laid out on, in twips.
//
// The seats, cards and results take their sizes from the width and their rows
// from the height, and they fit one another on a 4:3 screen. On a wider screen
// the cards would outgrow their rows, so the table keeps the width of a 4:3
// screen of the same height and stands in the middle; a 4:3 or narrower screen
// gives it the whole width. The title screen and the help pages stand in the
// same place, so that their pictures keep their proportions.
struct TableArea {
    long left = 0;
    long width = 0;

    long right() const { return left + width; }
};

inline TableArea tableArea(long screenWidth, long screenHeight) {
    const long fourByThree = plat::CInt(static_cast<double>(screenHeight) * 4.0 / 3.0);
    if (screenWidth <= fourByThree) return {0, screenWidth};
    return {(screenWidth - fourByThree) / 2, fourByThree};
}
