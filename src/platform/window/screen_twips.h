#pragma once

#include <cmath>

namespace plat {

// A screen as the game measures it, in twips.
struct ScreenTwips {
    int width = 0;
    int height = 0;
};

// The table's layouts were drawn for 15 twips a pixel, and their sizes and
// offsets fit one another up to 978 pixels of height: above that the band of
// the Continue key, which grows with the fonts, comes onto the dealer's
// fourth card when the round is over; taller still, the cards of the opening
// deal run past the bottom, then the hands' cards, and the chip counts come
// down onto the dealer's cards, while the captions above a split hand reach
// further into its choices. So a taller screen is measured as the screen of
// the same shape 978 pixels high: its pixels count fewer twips each, and the
// window, which fits the table surface to the screen, draws everything larger
// by the ratio of the heights, as a desktop scaled up would.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kTallestScreenLaidOut = 978;  // pixels

// `tallest` is the game's own unless the table is to be seen laid out on a
// taller screen as it is.
inline ScreenTwips screenTwips(int widthPixels, int heightPixels,
                               int tallest = kTallestScreenLaidOut) {
    if (heightPixels <= tallest) {
        return {widthPixels * kTwipsPerPixel, heightPixels * kTwipsPerPixel};
    }
    const int height = tallest * kTwipsPerPixel;
    const double width = static_cast<double>(widthPixels) * height / heightPixels;
    return {static_cast<int>(std::lround(width)), height};
}

}  // namespace plat
