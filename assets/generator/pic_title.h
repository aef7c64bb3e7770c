#pragma once

// The title picture the game opens on, and the program's icon.

#include <QImage>

namespace pic {

// 995 x 746: a blackjack table with the game's name and its maker.
QImage splashPicture();

// 362 x 337, drawn on nothing, plain enough for 16 colours.
QImage iconPicture();

}  // namespace pic
