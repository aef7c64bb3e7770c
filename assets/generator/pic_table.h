#pragma once

// The pictures laid on the table while a game is played: result marks, seat
// badges, decision buttons and hand totals.

#include <QImage>
#include <QString>

namespace pic {

enum class Mark { Won, Lost, Push };

// 621 x 588, drawn on nothing.
QImage markPicture(Mark mark);

// 1034 x 1034: a chip with the seat number, drawn on nothing.
QImage seatBadgePicture(int seat);

// 862 x 338: `option` is 1 Hit, 2 Stand, 3 Double, 4 Surrender, 5 Split;
// `lit` is the highlighted look.
QImage decisionButtonPicture(int option, bool lit);

// 329 x 329, drawn on nothing: a hand's total, soft or hard.
QImage totalPicture(int total, bool soft);
QImage blackjackPicture();

}  // namespace pic
