#pragma once

// Turns a drawn picture into GIF bytes: at most 256 colours, chosen the same
// way on every run, with no dithering, so that a rebuilt file is byte for byte
// the one before.

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <string>
#include <vector>

namespace pic {

enum class Ground {
    // Every pixel is shown; alpha is ignored.
    Opaque,
    // Pixels at least half covered are shown in their own colour, the rest
    // are transparent: drawn on nothing, the picture lies on any ground.
    CutAtHalfAlpha,
    // Pixels of exactly the key colour are transparent.
    KeyColour,
};

struct GifLook {
    int maxColours = 256;  // the transparent entry included
    Ground ground = Ground::Opaque;
    // For Ground::KeyColour the colour left out; for both grounds that hide
    // pixels, the colour the transparent entry holds.
    QRgb key = 0;
};

// A picture as a palette and one palette index a pixel.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;  // opaque colours; the transparent entry is not here
    int transparent = -1;       // its index, palette.size(), or -1 for none
    QRgb hiddenColour = 0;      // what the transparent entry holds, for viewers that show it
    std::vector<std::uint8_t> pixels;
};

struct ColourCount {
    QRgb rgb;
    std::uint64_t count;
};

// At most `maxColours` colours standing for `colours` (sorted by rgb, each
// once), split where they differ most. A flat area's colour, holding most of
// the pixels of its group, is kept exactly rather than averaged away.
std::vector<QRgb> choosePalette(std::vector<ColourCount> colours, int maxColours);

IndexedPicture quantise(const QImage& image, const GifLook& look);

// False, with `error`, when giflib refuses the picture.
bool encodeGif(const IndexedPicture& picture, QByteArray& gif, std::string& error);
bool encodeGif(const QImage& image, const GifLook& look, QByteArray& gif, std::string& error);

bool writeFile(const std::string& path, const QByteArray& bytes, std::string& error);

}  // namespace pic
