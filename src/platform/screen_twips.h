#pragma once

#include <cmath>

namespace plat {

// A screen as the game measures it, in twips.
struct ScreenTwips {
    int width = 0;
    int height = 0;
};

// The table's layouts were drawn for 15 twips a pixel, and their sizes and
// offsets fit one another up to 1440 pixels of height; above that the cards
// outgrow the screen. So a taller screen is measured as the screen of the same
// shape 1440 pixels high: its pixels count fewer twips each, and the window,
// which fits the table surface to the screen, draws everything larger by the
// ratio of the heights, as a desktop scaled up would.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kTallestScreenLaidOut = 1440;  // pixels

inline ScreenTwips screenTwips(int widthPixels, int heightPixels) {
    if (heightPixels <= kTallestScreenLaidOut) {
        return {widthPixels * kTwipsPerPixel, heightPixels * kTwipsPerPixel};
    }
    constexpr int height = kTallestScreenLaidOut * kTwipsPerPixel;
    const double width = static_cast<double>(widthPixels) * height / heightPixels;
    return {static_cast<int>(std::lround(width)), height};
}

}  // namespace plat
