#pragma once

// The cards: 52 faces and a back, drawn as shapes so that the same drawing
// makes the 71 x 96 card pictures and the larger cards of the title and the
// help cover.

#include <QImage>
#include <QPainter>
#include <QString>

#include "pic_paint.h"

namespace pic {

inline constexpr int kCardWidth = 71;
inline constexpr int kCardHeight = 96;

// The card's file name: rank A, 2 ... 10, J, Q, K then suit S, H, C, D.
QString cardCode(int rank, Suit suit);

// Draw into the box (0, 0, 71, 96) of the painter's coordinates; scale the
// painter for a card of another size. `rank` is 1 (ace) to 13 (king).
void drawCardFace(QPainter& p, int rank, Suit suit);
void drawCardBack(QPainter& p);

// The card pictures, 71 x 96, with transparent round corners.
QImage cardFacePicture(int rank, Suit suit);
QImage cardBackPicture();

}  // namespace pic
