#pragma once

// The title picture the game opens on, and the program's icon.

#include <QImage>
#include <QPainter>

namespace pic {

// 995 x 746: a blackjack table with the game's name and its maker.
QImage splashPicture();

inline constexpr int kIconWidth = 362;
inline constexpr int kIconHeight = 337;
inline constexpr QRgb kIconChipRed = 0xFFC8181E;

// The icon's design, an ace of spades with a red chip before it, in the box
// (0, 0, kIconWidth, kIconHeight) of the painter's coordinates.
void drawIcon(QPainter& p);

// The design at its own size, drawn on nothing, plain enough for 16 colours.
QImage iconPicture();

}  // namespace pic
