/*
 * Turns a QImage into GIF bytes. shown() first reads each pixel as either hidden or an opaque
 * colour, by the GifLook's ground. quantise counts the shown colours. choosePalette then cuts the
 * colour list into boxes where their weighted spread is least, and gives each box one colour.
 * Every pixel gets the nearest palette entry, while hidden ones get one extra transparent index
 * placed after the palette. encodeGif writes through giflib into a QByteArray, and writeFile saves
 * bytes to disk.
 */
#include "pic_gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <unordered_map>

namespace pic {

namespace {

// Marks a pixel that is not shown; every shown colour is opaque.
constexpr QRgb kHidden = 0;

// Green counts most and blue least, as the eye sees differences, so that the
// colours left over go where they show.
constexpr std::array<int, 3> kWeight = {3, 4, 2};

// k is 0 for red, 1 for green, and any other value for blue.
int channel(QRgb c, int k) {
    return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c);
}

// A step of 10 in red alone scores 3 x 100 = 300; the same step scores 400 in green and 200 in
// blue. The largest value is 9 x 255 x 255 = 585225, which fits in an int.
int distance(QRgb a, QRgb b) {
    int sum = 0;
    for (int k = 0; k < 3; ++k) {
        const int d = channel(a, k) - channel(b, k);
        sum += kWeight[k] * d * d;
    }
    return sum;
}

// The sums over a run of colours that their spread is worked out from.
struct Sums {
    // spread(k) is the count-weighted sum of squared distances from the mean, times the channel's
    // weight. Two colours with red 0 and 100, one pixel each, give 10000 - 100 x 100 / 2 = 5000,
    // times 3 for red = 15000.
    double weight = 0;
    std::array<double, 3> sum{};
    std::array<double, 3> squares{};

    void add(const ColourCount& c) {
        const double n = static_cast<double>(c.count);
        weight += n;
        for (int k = 0; k < 3; ++k) {
            const double v = channel(c.rgb, k);
            sum[k] += n * v;
            squares[k] += n * v * v;
        }
    }
    // The exact inverse of add, so during a scan right always equals the whole box less the part
    // moved to left.
    void remove(const ColourCount& c) {
        const double n = static_cast<double>(c.count);
        weight -= n;
        for (int k = 0; k < 3; ++k) {
            const double v = channel(c.rgb, k);
            sum[k] -= n * v;
            squares[k] -= n * v * v;
        }
    }
    double spread(int k) const {
        return weight > 0 ? kWeight[k] * (squares[k] - sum[k] * sum[k] / weight) : 0.0;
    }
    double spread() const { return spread(0) + spread(1) + spread(2); }
};

// A half-open range [begin, end) of the sorted colour list. Its spread is stored so that picking
// the widest box needs no new sums.
struct Box {
    std::size_t begin;
    std::size_t end;
    double spread;
};

Sums sumsOf(const std::vector<ColourCount>& colours, std::size_t begin, std::size_t end) {
    Sums s;
    for (std::size_t i = begin; i < end; ++i) s.add(colours[i]);
    return s;
}

// Cuts a box in two where the two halves together spread least, along the
// channel in which it spreads most.
std::size_t split(std::vector<ColourCount>& colours, const Box& box) {
    // Ties keep the lower channel, so for equal spreads red wins over green and green over blue.
    const Sums all = sumsOf(colours, box.begin, box.end);
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
        if (all.spread(k) > all.spread(axis)) axis = k;
    }
    std::sort(colours.begin() + box.begin, colours.begin() + box.end,
              [axis](const ColourCount& a, const ColourCount& b) {
                  const int ca = channel(a.rgb, axis);
                  const int cb = channel(b.rgb, axis);
                  // Colours equal on the axis are ordered by their whole value, so the order does
                  // not depend on the order they arrived in.
                  return ca != cb ? ca < cb : a.rgb < b.rgb;
              });
    Sums left;
    Sums right = all;
    std::size_t best = box.begin + 1;
    double bestSpread = -1;
    // Every cut from begin + 1 to end - 1 is tried, and the first of equal minimums is kept. With
    // at least two colours, both halves are non-empty; choosePalette never passes a box holding
    // fewer.
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
        left.add(colours[i]);
        right.remove(colours[i]);
        const double s = left.spread() + right.spread();
        if (bestSpread < 0 || s < bestSpread) {
            bestSpread = s;
            best = i + 1;
        }
    }
    return best;
}

QRgb representative(const std::vector<ColourCount>& colours, const Box& box) {
    const Sums s = sumsOf(colours, box.begin, box.end);
    const ColourCount* top = &colours[box.begin];
    for (std::size_t i = box.begin; i < box.end; ++i) {
        if (colours[i].count > top->count) top = &colours[i];
    }
    // A colour holding at least half the box's pixels is kept exactly, so flat areas keep their
    // true colour. With counts 60 and 40 the first wins; with 30, 30 and 40 the rounded mean is
    // used instead.
    if (2.0 * static_cast<double>(top->count) >= s.weight) return top->rgb;
    auto mean = [&](int k) { return static_cast<int>(s.sum[k] / s.weight + 0.5); };
    return qRgb(mean(0), mean(1), mean(2));
}

// The palette must hold at least one entry. The first entry at the least distance wins, and the
// search stops early on an exact match.
int nearest(const std::vector<QRgb>& palette, QRgb c) {
    int best = 0;
    int bestDistance = distance(palette[0], c);
    for (std::size_t i = 1; i < palette.size() && bestDistance > 0; ++i) {
        const int d = distance(palette[i], c);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

QRgb shown(QRgb pixel, const GifLook& look) {
    switch (look.ground) {
        case Ground::Opaque:
            // Alpha is forced to full, so every shown colour is opaque and can never equal
            // kHidden, which is 0.
            return pixel | 0xFF000000u;
        case Ground::CutAtHalfAlpha:
            // An alpha of 128 or more shows the colour at full opacity; anything less is hidden.
            return qAlpha(pixel) >= 128 ? (pixel | 0xFF000000u) : kHidden;
        case Ground::KeyColour:
            // The comparison ignores alpha, so a half-clear pixel of the key colour is also
            // hidden.
            return (pixel | 0xFF000000u) == (look.key | 0xFF000000u) ? kHidden
                                                                     : (pixel | 0xFF000000u);
    }
    return pixel;
}

int appendBytes(GifFileType* file, const GifByteType* bytes, int length) {
    // giflib's output callback: UserData is the QByteArray handed to EGifOpen. Returning the full
    // length reports every byte as written.
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

std::string gifError(const char* what, int code) {
    // GifErrorString gives null for a code it does not know.
    const char* text = GifErrorString(code);
    return std::string(what) + ": " + (text ? text : "unknown giflib error");
}

}  // namespace

// The colours are taken by value, because split reorders them. If they already fit, each is kept
// exactly and in the order given. If maxColours is 1 or less and there are more colours, the loop
// never runs and the single box gives one colour.
std::vector<QRgb> choosePalette(std::vector<ColourCount> colours, int maxColours) {
    std::vector<QRgb> palette;
    if (colours.size() <= static_cast<std::size_t>(std::max(0, maxColours))) {
        for (const ColourCount& c : colours) palette.push_back(c.rgb | 0xFF000000u);
        return palette;
    }
    std::vector<Box> boxes = {{0, colours.size(), sumsOf(colours, 0, colours.size()).spread()}};
    // Each pass cuts one box in two. The loop stops at maxColours boxes or when no box holds two
    // colours.
    while (static_cast<int>(boxes.size()) < maxColours) {
        // The widest box that can still be cut; the first of equals, so that
        // the choice does not depend on anything but the colours.
        int widest = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            if (widest < 0 || boxes[i].spread > boxes[widest].spread) widest = static_cast<int>(i);
        }
        if (widest < 0) break;
        const Box box = boxes[widest];
        const std::size_t cut = split(colours, box);
        // The left half replaces the box in place and the right half is appended, so palette order
        // follows the order of the cuts.
        boxes[widest] = {box.begin, cut, sumsOf(colours, box.begin, cut).spread()};
        boxes.push_back({cut, box.end, sumsOf(colours, cut, box.end).spread()});
    }
    for (const Box& box : boxes) palette.push_back(representative(colours, box) | 0xFF000000u);
    return palette;
}

IndexedPicture quantise(const QImage& image, const GifLook& look) {
    // ARGB32 is not premultiplied, so each scan line reads as plain QRgb values with their own
    // colour channels.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    IndexedPicture out;
    out.width = source.width();
    out.height = source.height();

    // How often each shown colour occurs; pictures are mostly flat, so a run of
    // one colour is counted once.
    std::unordered_map<QRgb, std::uint64_t> counts;
    for (int y = 0; y < out.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        int x = 0;
        while (x < out.width) {
            const QRgb c = shown(line[x], look);
            int run = 1;
            while (x + run < out.width && line[x + run] == line[x]) ++run;
            if (c != kHidden) counts[c] += static_cast<std::uint64_t>(run);
            x += run;
        }
    }
    std::vector<ColourCount> colours;
    colours.reserve(counts.size());
    for (const auto& [rgb, count] : counts) colours.push_back({rgb, count});
    // Sorting by value removes the hash map's arbitrary order, so the same picture always gives
    // the same palette.
    std::sort(colours.begin(), colours.end(),
              [](const ColourCount& a, const ColourCount& b) { return a.rgb < b.rgb; });

    const bool hides = look.ground != Ground::Opaque;
    // Clamped to 2 to 256, with one entry kept back for the hidden index. A look of 256 gives 255
    // shown colours plus the hidden one, and 16 gives 15.
    const int maxColours = std::clamp(look.maxColours, 2, 256) - (hides ? 1 : 0);
    out.palette = choosePalette(colours, maxColours);
    // A picture with no shown colour, fully hidden or empty, still gets one entry, so that nearest
    // and the colour table have something to work on.
    if (out.palette.empty()) out.palette.push_back(hides ? (look.key | 0xFF000000u) : 0xFF000000u);
    if (hides) {
        out.transparent = static_cast<int>(out.palette.size());
        out.hiddenColour = look.key | 0xFF000000u;
    }

    std::unordered_map<QRgb, std::uint8_t> indexOf;
    indexOf.reserve(colours.size());
    for (const ColourCount& c : colours) {
        // Each distinct colour is matched once; the pixel pass then only looks it up.
        indexOf.emplace(c.rgb, static_cast<std::uint8_t>(nearest(out.palette, c.rgb)));
    }
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    std::uint8_t* to = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb last = 0;
        std::uint8_t lastIndex = 0;
        for (int x = 0; x < out.width; ++x) {
            // The raw value of the last pixel is cached, so a flat run skips shown() and the
            // lookup. x == 0 forces the first lookup, because last starts at 0.
            if (x == 0 || line[x] != last) {
                last = line[x];
                const QRgb c = shown(last, look);
                lastIndex = c == kHidden ? static_cast<std::uint8_t>(out.transparent) : indexOf[c];
            }
            *to++ = lastIndex;
        }
    }
    return out;
}

bool encodeGif(const IndexedPicture& picture, QByteArray& gif, std::string& error) {
    // The palette plus one entry when there is a transparent index.
    const int entries = static_cast<int>(picture.palette.size()) + (picture.transparent >= 0);
    if (entries > 256 || picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        error = "a picture to write as GIF is empty or has more than 256 colours";
        return false;
    }
    // GIF colour tables come in powers of two, two entries at least.
    int tableSize = 2;
    while (tableSize < entries) tableSize *= 2;
    // The table is padded with black up to its power of two: 255 + 1 entries stay at 256, 15 + 1
    // stay at 16, and 3 grow to 4.
    std::vector<GifColorType> table(tableSize, GifColorType{0, 0, 0});
    auto entry = [](QRgb c) {
        return GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                            static_cast<GifByteType>(qBlue(c))};
    };
    for (std::size_t i = 0; i < picture.palette.size(); ++i) table[i] = entry(picture.palette[i]);
    if (picture.transparent >= 0) table[picture.transparent] = entry(picture.hiddenColour);

    gif.clear();
    int code = 0;
    GifFileType* file = EGifOpen(&gif, appendBytes, &code);
    if (!file) {
        error = gifError("cannot start a GIF", code);
        return false;
    }
    // Asks for GIF89a, the version that carries the graphics control extension used for
    // transparency.
    EGifSetGifVersion(file, true);
    ColorMapObject* map = GifMakeMapObject(tableSize, table.data());
    bool ok = map != nullptr;
    if (ok) {
        // A colour resolution of 8 bits, with the transparent index, or else 0, as the background
        // colour.
        ok = EGifPutScreenDesc(file, picture.width, picture.height, 8,
                               picture.transparent >= 0 ? picture.transparent : 0, map) == GIF_OK;
        GifFreeMapObject(map);
    }
    // The extension that names the transparent index is written only when the picture hides
    // pixels.
    if (ok && picture.transparent >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = picture.transparent;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
             GIF_OK;
    }
    // One image covering the whole screen, not interlaced, with no local colour map, so the global
    // table applies.
    ok =
        ok && EGifPutImageDesc(file, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    // Each row is copied into a buffer of giflib's pixel type before it is written.
    std::vector<GifPixelType> line(picture.width);
    for (int y = 0; ok && y < picture.height; ++y) {
        const std::uint8_t* from =
            picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        std::copy(from, from + picture.width, line.begin());
        ok = EGifPutLine(file, line.data(), picture.width) == GIF_OK;
    }
    // The error is read before closing, because EGifCloseFile frees the file. Closing always runs;
    // when both a write and the close fail, the write's error is reported.
    const int writeError = file->Error;
    if (EGifCloseFile(file, &code) != GIF_OK && ok) {
        error = gifError("cannot finish a GIF", code);
        return false;
    }
    if (!ok) {
        error = gifError("cannot write a GIF", writeError);
        return false;
    }
    return true;
}

bool encodeGif(const QImage& image, const GifLook& look, QByteArray& gif, std::string& error) {
    // Quantises with the look, then writes the indexed picture.
    return encodeGif(quantise(image, look), gif, error);
}

bool writeFile(const std::string& path, const QByteArray& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
    out.close();
    // The stream state is checked after close, so a failure to open, to write or to close all end
    // up here.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace pic
