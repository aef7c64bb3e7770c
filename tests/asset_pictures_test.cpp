// The pictures the asset generator draws: the files the build wrote, and the
// drawing and GIF writing behind them.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "pic_catalog.h"
#include "pic_gif_writer.h"
#include "pic_help.h"
#include "pictures.h"

namespace {

// Names carry their folder, such as "CARDS/QH", under the asset directory the build defines, with
// ".gif" added.
QString assetPath(const std::string& name) {
    return QStringLiteral(PONTIVAR_ASSET_DIR "/") + QString::fromStdString(name) +
           QStringLiteral(".gif");
}

// ARGB32 gives every picture an alpha channel, so pixel() reports see-through as alpha 0 whether
// or not the file has a transparent entry.
QImage loadAsset(const std::string& name) {
    return QImage(assetPath(name)).convertToFormat(QImage::Format_ARGB32);
}

struct Expected {
    std::string name;
    int width;
    int height;
};

// The full set the build writes, 134 pictures: 52 card faces named rank then suit, then the IMAGES
// set, then two DESIGN pictures. Each entry carries the width and height in pixels it must have.
std::vector<Expected> expectedPictures() {
    std::vector<Expected> all;
    for (const char* suit : {"S", "H", "C", "D"}) {
        for (const char* rank :
             {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"}) {
            all.push_back({std::string("CARDS/") + rank + suit, 71, 96});
        }
    }
    // Adds the "IMAGES/" folder so the list below gives bare names.
    auto image = [&all](const std::string& name, int w, int h) {
        all.push_back({"IMAGES/" + name, w, h});
    };
    image("CARDBACK", 71, 96);
    for (const char* mark : {"TICK", "CROSS", "DRAW"}) image(mark, 621, 588);
    for (const char* seat : {"1", "2", "3", "4"}) image(seat, 1034, 1034);
    for (int option = 1; option <= 5; ++option) {
        // OPT1A to OPT5B, where each A and B pair is the plain and lit form, as
        // LitPicturesDifferAndShowYellow pairs them.
        for (const char* look : {"A", "B"}) image("OPT" + std::to_string(option) + look, 862, 338);
    }
    // The "-0" and "-1" suffixes are the unlit and lit forms of each key picture. The F keys are
    // 493 wide, the arrows and EN 199, and CD 197, all 152 high.
    for (const char* lit : {"-0", "-1"}) {
        for (const char* key : {"F1", "F8", "F9", "F12", "F0", "FNP", "FEH"}) {
            image(key + std::string(lit), 493, 152);
        }
        for (const char* key : {"CL", "CR", "CU", "EN"}) image(key + std::string(lit), 199, 152);
        image(std::string("CD") + lit, 197, 152);
    }
    for (int total = 4; total <= 21; ++total) image("HARD-" + std::to_string(total), 329, 329);
    for (int total = 11; total <= 20; ++total) image("SOFT-" + std::to_string(total), 329, 329);
    image("BJ", 329, 329);
    for (int page = 0; page <= 8; ++page) image("HELP" + std::to_string(page), 2835, 2126);
    all.push_back({"DESIGN/SPLASH", 995, 746});
    all.push_back({"DESIGN/ICON", 362, 337});
    return all;
}

// Opaque, strongly red and green, and low in blue.
bool isYellow(QRgb c) {
    return qAlpha(c) == 255 && qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 90;
}

int countPixels(const QImage& image, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The bool adds as 0 or 1, so n counts the pixels that pass.
        for (int x = 0; x < image.width(); ++x) n += test(image.pixel(x, y));
    }
    return n;
}

// The transparent entry's colour as the GIF itself holds it, "#rrggbb", or
// "none".
std::string transparentEntry(const std::string& name) {
    // Read with giflib, not Qt, so the colour stored at the transparent index can be seen; Qt
    // reports it only as alpha 0. "unreadable" is returned when the file will not open, which
    // keeps it distinct from "none".
    int error = 0;
    const QByteArray path = QFile::encodeName(assetPath(name));
    GifFileType* gif = DGifOpenFileName(path.constData(), &error);
    if (!gif) return "unreadable";
    std::string colour = "none";
    GraphicsControlBlock control{};
    // The first image's graphics control block gives the transparent index; a negative index means
    // there is none, and the answer stays "none".
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 &&
        DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK && control.TransparentColor >= 0) {
        // The image's own colour map is preferred, with the file's global map as the fallback.
        const ColorMapObject* map = gif->SavedImages[0].ImageDesc.ColorMap
                                        ? gif->SavedImages[0].ImageDesc.ColorMap
                                        : gif->SColorMap;
        // An index outside the map, or no map at all, also leaves "none".
        if (map && control.TransparentColor < map->ColorCount) {
            const GifColorType c = map->Colors[control.TransparentColor];
            colour = QColor(c.Red, c.Green, c.Blue).name().toStdString();
        }
    }
    // The file opened, so it is closed here on every path after the open.
    DGifCloseFile(gif, &error);
    return colour;
}

// ---- The files the build wrote ----

TEST(AssetPictureFiles, EveryPictureIsAGifAtItsSize) {
    for (const Expected& e : expectedPictures()) {
        SCOPED_TRACE(e.name);
        QFile file(assetPath(e.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing";
        // GIF89a is the signature of the GIF version that carries graphics control extensions, and
        // with them transparency.
        EXPECT_EQ(file.read(6), QByteArray("GIF89a"));
        const QImage image(assetPath(e.name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), e.width);
        EXPECT_EQ(image.height(), e.height);
    }
}

TEST(AssetPictureFiles, TransparentGroundOnlyWhereItBelongs) {
    struct Case {
        const char* name;
        QPoint ground;  // a pixel that must be see-through
        QPoint solid;   // a pixel that must be shown
    };
    // Ground points are corners or edge pixels, such as CD-1's (196,151) at the bottom right of a
    // 197 by 152 picture. Solid points lie inside the drawing.
    const Case cases[] = {
        {"IMAGES/CL-0", {0, 0}, {99, 76}},       {"IMAGES/CD-1", {196, 151}, {98, 76}},
        {"IMAGES/EN-0", {198, 0}, {99, 20}},     {"IMAGES/FNP-0", {0, 0}, {6, 76}},
        {"IMAGES/FEH-1", {492, 151}, {90, 76}},  {"IMAGES/TICK", {0, 0}, {242, 476}},
        {"IMAGES/CROSS", {310, 20}, {310, 294}}, {"CARDS/AS", {0, 0}, {35, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = loadAsset(c.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(qAlpha(image.pixel(c.ground)), 0);
        EXPECT_EQ(qAlpha(image.pixel(c.solid)), 255);
    }
    // The help key pictures lie on the help page's green, which is therefore
    // the colour they leave out.
    for (const char* name : {"IMAGES/FNP-0", "IMAGES/FNP-1", "IMAGES/FEH-0", "IMAGES/FEH-1"}) {
        // #009240 is rgb(0,146,64), the help green that HelpPagesLeaveTheKeyBandPlainGreen
        // requires in the key band.
        EXPECT_EQ(transparentEntry(name), "#009240") << name;
    }
    // Help pages, an unlit F key, an option picture and the splash carry no transparent entry, and
    // Qt finds no alpha channel in them.
    for (const char* name :
         {"IMAGES/HELP0", "IMAGES/HELP6", "IMAGES/F1-0", "IMAGES/OPT1A", "DESIGN/SPLASH"}) {
        EXPECT_EQ(transparentEntry(name), "none") << name;
        EXPECT_FALSE(QImage(assetPath(name)).hasAlphaChannel()) << name;
    }
}

TEST(AssetPictureFiles, EveryCardFaceIsItsOwn) {
    std::vector<std::pair<std::string, QImage>> faces;
    for (const Expected& e : expectedPictures()) {
        if (e.name.rfind("CARDS/", 0) == 0) faces.emplace_back(e.name, loadAsset(e.name));
    }
    // All 52 faces must be listed before the back is added.
    ASSERT_EQ(faces.size(), 52u);
    faces.emplace_back("IMAGES/CARDBACK", loadAsset("IMAGES/CARDBACK"));
    // Every pair among the 53 pictures is compared, 1378 in all, so no face repeats another face
    // or the back.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        for (std::size_t k = i + 1; k < faces.size(); ++k) {
            EXPECT_NE(faces[i].second, faces[k].second)
                << faces[i].first << " looks like " << faces[k].first;
        }
    }
}

// The ink, not the white of the card, in a corner: how red it is and how much
// of it there is.
struct Ink {
    // Opaque pixels that are not near-white.
    int pixels = 0;
    // The sum of their red channels.
    double red = 0;
    // The sum of the mean of their green and blue channels, comparable with red.
    double other = 0;
};

Ink inkIn(const QImage& card, const QRect& area) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = card.pixel(x, y);
            // See-through pixels are skipped, and so are near-white ones (all channels above 200),
            // which are the card itself.
            if (qAlpha(c) < 255 || qMin(qMin(qRed(c), qGreen(c)), qBlue(c)) > 200) continue;
            ++ink.pixels;
            ink.red += qRed(c);
            ink.other += (qGreen(c) + qBlue(c)) / 2.0;
        }
    }
    return ink;
}

TEST(AssetPictureFiles, CornerIndexInTheSuitsColourAtBothEnds) {
    // Clear of the court cards' panels, which start a pixel further in.
    const QRect topLeft(1, 1, 13, 28);
    const QRect bottomRight(57, 67, 13, 28);
    for (const char* suit : {"S", "H", "C", "D"}) {
        const bool red = suit[0] == 'H' || suit[0] == 'D';
        for (const char* rank : {"A", "2", "7", "10", "J", "Q", "K"}) {
            const std::string name = std::string("CARDS/") + rank + suit;
            SCOPED_TRACE(name);
            const QImage card = loadAsset(name);
            for (const QRect& corner : {topLeft, bottomRight}) {
                const Ink ink = inkIn(card, corner);
                // More than 25 ink pixels count as an index being drawn there.
                ASSERT_GT(ink.pixels, 25) << "no index in the corner";
                if (red) {
                    // For red suits, the red total must exceed twice the green and blue total.
                    EXPECT_GT(ink.red, 2.0 * ink.other);
                } else {
                    // For black suits, red may exceed the other channels by at most 20 percent
                    // plus one unit per pixel, which allows for grey ink.
                    EXPECT_LT(ink.red, 1.2 * ink.other + ink.pixels);
                }
            }
        }
    }
}

TEST(AssetPictureFiles, LitPicturesDifferAndShowYellow) {
    const char* const pairs[][2] = {
        {"IMAGES/F1-0", "IMAGES/F1-1"},   {"IMAGES/F8-0", "IMAGES/F8-1"},
        {"IMAGES/F9-0", "IMAGES/F9-1"},   {"IMAGES/F12-0", "IMAGES/F12-1"},
        {"IMAGES/F0-0", "IMAGES/F0-1"},   {"IMAGES/CL-0", "IMAGES/CL-1"},
        {"IMAGES/CR-0", "IMAGES/CR-1"},   {"IMAGES/CU-0", "IMAGES/CU-1"},
        {"IMAGES/CD-0", "IMAGES/CD-1"},   {"IMAGES/EN-0", "IMAGES/EN-1"},
        {"IMAGES/FNP-0", "IMAGES/FNP-1"}, {"IMAGES/FEH-0", "IMAGES/FEH-1"},
        {"IMAGES/OPT1A", "IMAGES/OPT1B"}, {"IMAGES/OPT4A", "IMAGES/OPT4B"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[1]);
        const QImage normal = loadAsset(pair[0]);
        const QImage lit = loadAsset(pair[1]);
        ASSERT_EQ(normal.size(), lit.size());
        EXPECT_NE(normal, lit);
        const int area = lit.width() * lit.height();
        // Lit pictures must be more than 2 percent yellow and unlit ones under 0.2 percent. For a
        // 493 by 152 F key, that is more than 1498 and fewer than 149 pixels.
        EXPECT_GT(countPixels(lit, isYellow), area / 50);
        EXPECT_LT(countPixels(normal, isYellow), area / 500);
    }
    // The help keys are lit in the one yellow the help pages use.
    for (const char* name : {"IMAGES/FNP-1", "IMAGES/FEH-1"}) {
        // An exact match with (255,245,0), not the looser isYellow test.
        EXPECT_GT(countPixels(loadAsset(name), [](QRgb c) { return c == qRgb(255, 245, 0); }), 500)
            << name;
    }
}

TEST(AssetPictureFiles, SoftTotalsLookUnlikeHardOnes) {
    // SOFT pictures exist only for 11 to 20, so only those totals have a HARD twin to differ from.
    for (int total = 11; total <= 20; ++total) {
        EXPECT_NE(loadAsset("IMAGES/SOFT-" + std::to_string(total)),
                  loadAsset("IMAGES/HARD-" + std::to_string(total)))
            << total;
    }
}

TEST(AssetPictureFiles, HelpPagesLeaveTheKeyBandPlainGreen) {
    QSet<QByteArray> pages;
    for (int page = 0; page <= 8; ++page) {
        const std::string name = "IMAGES/HELP" + std::to_string(page);
        SCOPED_TRACE(name);
        // RGB32 drops alpha, so the comparisons below are on colour alone.
        const QImage image = QImage(assetPath(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        int off = 0;
        // The band runs from just below five-sixths of the height to the bottom. For 2126 rows,
        // 2126 * 5 / 6 = 1771, so rows 1772 to 2125 are checked.
        for (int y = image.height() * 5 / 6 + 1; y < image.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // Every pixel that is not exactly rgb(0,146,64) counts as drawn.
            for (int x = 0; x < image.width(); ++x) off += line[x] != qRgb(0, 146, 64);
        }
        EXPECT_EQ(off, 0) << "pixels drawn where the game lays its keys";
        // The page heading in white in the top band.
        int white = 0;
        // The heading's white is counted in the top 300 rows.
        for (int y = 0; y < 300; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) white += line[x] == qRgb(255, 255, 255);
        }
        EXPECT_GT(white, 5000);
        // Each page's raw pixel bytes go into a set, so two identical pages would collapse and the
        // count would fall below 9.
        pages.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                static_cast<int>(image.sizeInBytes())));
    }
    EXPECT_EQ(pages.size(), 9);
}

TEST(AssetPictureFiles, IconKeepsToSixteenColours) {
    const QImage icon = loadAsset("DESIGN/ICON");
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) colours.insert(icon.pixel(x, y));
    }
    // Between 5 and 16 distinct colours.
    EXPECT_LE(colours.size(), 16);
    EXPECT_GT(colours.size(), 4);
}

// ---- Drawing and writing again ----

TEST(AssetPictureRender, SameBytesEveryTimeAndAsTheBuildWrote) {
    for (const char* name :
         {"CARDS/QH", "IMAGES/FNP-1", "IMAGES/SOFT-17", "DESIGN/ICON", "DESIGN/SPLASH"}) {
        SCOPED_TRACE(name);
        QByteArray first, second;
        std::string error;
        // renderPictureGif draws one named picture into GIF bytes and reports through error when
        // it fails.
        ASSERT_TRUE(pic::renderPictureGif(name, first, error)) << error;
        ASSERT_TRUE(pic::renderPictureGif(name, second, error)) << error;
        EXPECT_EQ(first, second);
        QFile built(assetPath(name));
        ASSERT_TRUE(built.open(QIODevice::ReadOnly));
        // The fresh bytes must equal the file the build wrote, so the assets can be rebuilt
        // exactly.
        EXPECT_EQ(built.readAll(), first);
    }
}

TEST(AssetPictureRender, UnknownNameIsRefused) {
    QByteArray gif;
    std::string error;
    EXPECT_FALSE(pic::renderPictureGif("IMAGES/NOSUCH", gif, error));
    // The refusal names the picture asked for.
    EXPECT_NE(error.find("IMAGES/NOSUCH"), std::string::npos) << error;
}

TEST(AssetPictureRender, MissingHelpTextFailsNamingTheFile) {
    QTemporaryDir out;
    QTemporaryDir help;
    ASSERT_TRUE(out.isValid() && help.isValid());
    for (int page = 0; page <= 8; ++page) {
        // Page 4's text is left out, so writePictures must fail and name help4.txt.
        if (page == 4) continue;
        QFile text(help.filePath(QStringLiteral("help%1.txt").arg(page)));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // Paragraphs are title, body and instruction, the layout helpPageBlocks reads: it drops
        // the first and last paragraphs.
        text.write("Title\n\nBody.\n\nInstruction.\n");
    }
    std::string error;
    EXPECT_FALSE(writePictures(out.path().toStdString(), help.path().toStdString(), error));
    EXPECT_NE(error.find("help4.txt"), std::string::npos) << error;
    // Nothing is drawn before the texts are known to be there.
    EXPECT_TRUE(
        QDir(out.path()).entryList(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot).isEmpty());
}

// ---- The GIF writer ----

QImage decode(const QByteArray& gif) {
    // Read back through Qt in ARGB32, so transparency shows as alpha 0.
    return QImage::fromData(gif, "GIF").convertToFormat(QImage::Format_ARGB32);
}

QByteArray encode(const QImage& image, const pic::GifLook& look) {
    QByteArray gif;
    std::string error;
    // A failed encode is recorded, but the empty bytes are still returned so the calling test
    // carries on.
    EXPECT_TRUE(pic::encodeGif(image, look, gif, error)) << error;
    return gif;
}

TEST(GifWriter, FewColoursComeBackExactly) {
    QImage image(40, 30, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgb(0, 146, 64), qRgb(255, 245, 0), qRgb(1, 2, 3), qRgb(200, 0, 0),
                            qRgb(255, 255, 255)};
    for (int y = 0; y < image.height(); ++y) {
        // Five colours spread by (x * 7 + y) % 5. Far fewer than any palette holds, so the default
        // look must return every pixel unchanged.
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, colours[(x * 7 + y) % 5]);
    }
    EXPECT_EQ(decode(encode(image, {})), image);
}

// A picture of a flat ground with a rainbow strip across it: far more
// colours than a GIF holds. Below them a band of a shade just off the ground,
// large enough to pull an averaged palette entry off the ground's own colour.
QImage groundWithRainbow() {
    QImage image(256, 96, QImage::Format_ARGB32);
    image.fill(QColor(0, 146, 64));
    // Rows 48 to 79: red rises with x, blue falls with it, and green steps 8 per row from 0 to
    // 248, which gives 8192 distinct colours.
    for (int y = 48; y < 80; ++y) {
        for (int x = 0; x < 256; ++x) image.setPixel(x, y, qRgb(x, (y - 48) * 8, 255 - x));
    }
    // Rows 80 to 95 hold rgb(0,149,64), three steps of green off the ground.
    for (int y = 80; y < 96; ++y) {
        for (int x = 0; x < 256; ++x) image.setPixel(x, y, qRgb(0, 149, 64));
    }
    return image;
}

// The largest difference in any channel between the picture and its GIF.
int worstError(const QImage& image, const QImage& back) {
    int worst = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = back.pixel(x, y);
            // The largest difference in a single channel over all pixels, not an average.
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    }
    return worst;
}

TEST(GifWriter, ManyColoursStayCloseAndTheGroundExact) {
    const QImage image = groundWithRainbow();
    for (int limit : {256, 16}) {
        SCOPED_TRACE(limit);
        // The look's braces give the colour limit, the ground handling and the key colour, in the
        // order ColourLimitHolds and WhatBecomesTransparent use them.
        const QImage back = decode(encode(image, {limit, pic::Ground::Opaque, 0}));
        ASSERT_EQ(back.size(), image.size());
        if (limit == 256) {
            // The 24-step bound applies only to the full 256 entries; 16 colours are allowed to be
            // coarser.
            EXPECT_LE(worstError(image, back), 24);
        }
        // However few the colours, a flat ground keeps its very colour: the
        // key pictures' green and yellow must match the page they lie on.
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_EQ(back.pixel(x, y), qRgb(0, 146, 64)) << x << "," << y;
            }
        }
    }
}

TEST(GifWriter, ColourLimitHolds) {
    const QImage image = groundWithRainbow();
    for (int limit : {2, 16, 256}) {
        // quantise is called directly, so the palette size can be read without encoding.
        const pic::IndexedPicture indexed = pic::quantise(image, {limit, pic::Ground::Opaque, 0});
        EXPECT_LE(static_cast<int>(indexed.palette.size()), limit) << limit;
        const pic::IndexedPicture hiding =
            pic::quantise(image, {limit, pic::Ground::CutAtHalfAlpha, 0});
        // Cutting transparency keeps one entry for see-through pixels: the colours plus that entry
        // stay within the limit. A limit of 2 leaves one colour.
        EXPECT_LE(static_cast<int>(hiding.palette.size()) + 1, limit) << limit;
        // The transparent index is the slot just past the last colour.
        EXPECT_EQ(hiding.transparent, static_cast<int>(hiding.palette.size()));
    }
}

TEST(GifWriter, WhatBecomesTransparent) {
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 10, 10, 100));  // less than half covered
    image.setPixel(1, 0, qRgba(200, 10, 10, 200));  // more than half covered
    image.setPixel(2, 0, qRgb(0, 146, 64));
    image.setPixel(3, 0, qRgb(0, 147, 64));

    // Under CutAtHalfAlpha, alpha 100 becomes see-through and alpha 200 comes back opaque in its
    // own colour.
    const QImage cut = decode(encode(image, {256, pic::Ground::CutAtHalfAlpha, 0}));
    EXPECT_EQ(qAlpha(cut.pixel(0, 0)), 0);
    EXPECT_EQ(cut.pixel(1, 0), qRgb(200, 10, 10));

    // Under KeyColour only an exact match with the key is cut; one step of green off stays shown.
    const QImage keyed = decode(encode(image, {256, pic::Ground::KeyColour, qRgb(0, 146, 64)}));
    EXPECT_EQ(qAlpha(keyed.pixel(2, 0)), 0);
    EXPECT_EQ(keyed.pixel(3, 0), qRgb(0, 147, 64));
    // Alpha plays no part under KeyColour: the partly covered pixel comes back fully opaque.
    EXPECT_EQ(qAlpha(keyed.pixel(1, 0)), 255);

    // The default look makes every pixel opaque, even the one at alpha 100.
    const QImage opaque = decode(encode(image, {}));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(qAlpha(opaque.pixel(x, 0)), 255) << x;
}

// ---- Help texts ----

using Kind = pic::HelpBlock::Kind;

TEST(HelpPageText, ReadsAsTheGameShowsIt) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<pic::HelpBlock> blocks;
    };
    // The cases show the rules the parser keeps. The first paragraph (the title) and the last (the
    // way on) are dropped, and wrapped lines are joined with a space. A line starting ", " is a
    // bullet and loses its trailing comma or semicolon, but not a full stop. An indented line
    // continues the bullet. Only a block that opens a paragraph has opensParagraph set. A
    // paragraph starting with F1 to F12 takes that key. CR LF and extra blank lines read as LF.
    const Case cases[] = {
        {"title and spoken way on left out, wrapped lines joined",
         "Page 1. Introduction.\n\nFirst paragraph\ngoes on here.\n\nSecond.\n\nPress F1.\n",
         {{Kind::Text, "First paragraph goes on here.", true, {}},
          {Kind::Text, "Second.", true, {}}}},
        {"a spoken list becomes bullets without their pausing commas",
         "T\n\nCards count:\n, number cards,\n, faces count ten;\n, an ace one or eleven.\n\nGo.",
         {{Kind::Text, "Cards count:", true, {}},
          {Kind::Bullet, "number cards", false, {}},
          {Kind::Bullet, "faces count ten", false, {}},
          {Kind::Bullet, "an ace one or eleven.", false, {}}}},
        {"an indented line goes on with its bullet, a plain one does not",
         "T\n\n, split, press down,\n  with a pair only,\nThat is all.\n\nGo.\n",
         {{Kind::Bullet, "split, press down, with a pair only", true, {}},
          {Kind::Text, "That is all.", false, {}}}},
        {"a paragraph opening with a function key is marked with it",
         "T\n\nF1 gives help.\n\nF12 leaves.\n\nFunction keys work always.\n\nF13 is no key.\n\n"
         "Go.",
         {{Kind::Text, "F1 gives help.", true, QStringLiteral("F1")},
          {Kind::Text, "F12 leaves.", true, QStringLiteral("F12")},
          {Kind::Text, "Function keys work always.", true, {}},
          {Kind::Text, "F13 is no key.", true, {}}}},
        {"CR LF line ends and extra blank lines",
         "T\r\n\r\n\r\nOne\r\ntwo.\r\n\r\nGo.\r\n",
         {{Kind::Text, "One two.", true, {}}}},
        {"nothing but a title and the way on", "T\n\nPress F1.\n", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<pic::HelpBlock> blocks = pic::helpPageBlocks(QString::fromUtf8(c.text));
        // Sizes are asserted first so the indexing below stays inside both vectors.
        ASSERT_EQ(blocks.size(), c.blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].kind, c.blocks[i].kind) << i;
            EXPECT_EQ(blocks[i].text.toStdString(), c.blocks[i].text.toStdString()) << i;
            EXPECT_EQ(blocks[i].opensParagraph, c.blocks[i].opensParagraph) << i;
            EXPECT_EQ(blocks[i].key.toStdString(), c.blocks[i].key.toStdString()) << i;
        }
    }
}

TEST(HelpPageText, TooMuchTextIsRefusedNotCut) {
    QString longText;
    // 3000 copies of "word " make 15000 characters.
    for (int i = 0; i < 3000; ++i) longText += QStringLiteral("word ");
    const std::vector<pic::HelpBlock> blocks = {{Kind::Text, longText, true, {}}};
    QImage picture;
    std::string error;
    // Refused rather than cut, and the error names the page by its number.
    EXPECT_FALSE(pic::helpPagePicture(3, blocks, picture, error));
    EXPECT_NE(error.find("help page 3"), std::string::npos) << error;

    const std::vector<pic::HelpBlock> shortText = {
        {Kind::Text, QStringLiteral("Short."), true, {}}};
    ASSERT_TRUE(pic::helpPagePicture(3, shortText, picture, error)) << error;
    // A page that fits is drawn at the same 2835 by 2126 as the built HELP pictures.
    EXPECT_EQ(picture.size(), QSize(2835, 2126));
}

}  // namespace
