#pragma once

// The program's icon as the desktop's menus show it: square, on nothing, and
// drawn afresh at every size rather than shrunk, so that it stays sharp.

#include <QImage>

#include <array>

namespace pic {

// The hicolor theme's usual sizes, in pixels a side.
inline constexpr std::array<int, 8> kDesktopIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// Up to this size the design is redrawn on the pixel grid: the card upright
// with whole-pixel edges, its corner index left out, the chip plainer.
inline constexpr int kLargestGridIcon = 32;

// The icon `size` pixels square, premultiplied ARGB.
QImage desktopIconPicture(int size);

}  // namespace pic
