// The icon the desktop's menus show: the files the build wrote for install,
// and the drawing behind them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <utility>

#include "desktop_icons.h"
#include "pic_desktop_icon.h"

namespace {

const int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QString iconPath(const QString& root, int size) {
    return QStringLiteral("%1/hicolor/%2x%2/apps/" PONTIVAR_APP_ID ".png").arg(root).arg(size);
}

QString builtIcon(int size) {
    return iconPath(QStringLiteral(PONTIVAR_ICON_DIR), size);
}

QImage straight(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Whether the ink's outermost column on the left and row at the top are each
// a run of solid pixels, half-covered only where the card's corners round off:
// an edge that falls between pixels. A drawing shrunk to size smears its edges
// over two pixels.
bool edgesOnWholePixels(const QImage& icon) {
    int left = icon.width(), top = icon.height();
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            if (qAlpha(icon.pixel(x, y)) == 0) continue;
            left = std::min(left, x);
            top = std::min(top, y);
        }
    }
    int solidDown = 0, solidAcross = 0, partial = 0;
    for (int i = 0; i < icon.width(); ++i) {
        for (auto [alpha, solid] : {std::pair{qAlpha(icon.pixel(left, i)), &solidDown},
                                    std::pair{qAlpha(icon.pixel(i, top)), &solidAcross}}) {
            *solid += alpha == 255;
            partial += alpha != 0 && alpha != 255;
        }
    }
    return solidDown >= icon.height() / 2 && solidAcross >= icon.width() / 4 &&
           partial <= solidDown + solidAcross;
}

struct Ink {
    int count = 0;
    double x = 0;
    double y = 0;
};

// Where the solid pixels of one kind lie on average, in parts of the side.
Ink inkWhere(const QImage& icon, bool (*kind)(QRgb)) {
    Ink ink;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb c = icon.pixel(x, y);
            if (qAlpha(c) < 255 || !kind(c)) continue;
            ++ink.count;
            ink.x += (x + 0.5) / icon.width();
            ink.y += (y + 0.5) / icon.height();
        }
    }
    if (ink.count) {
        ink.x /= ink.count;
        ink.y /= ink.count;
    }
    return ink;
}

bool isChipRed(QRgb c) {
    return qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80;
}
bool isCardWhite(QRgb c) {
    return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}
bool isSpadeBlack(QRgb c) {
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}

// ---- The files the build wrote, which the install copies ----

TEST(DesktopIconFiles, EveryThemeSizeIsASquarePngOnNothing) {
    for (int size : kThemeSizes) {
        SCOPED_TRACE(size);
        QFile file(builtIcon(size));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing " << builtIcon(size).toStdString();
        EXPECT_EQ(file.read(8), QByteArray("\x89PNG\r\n\x1a\n"));
        const QImage icon = straight(QImage(builtIcon(size)));
        ASSERT_EQ(icon.size(), QSize(size, size));
        ASSERT_TRUE(icon.hasAlphaChannel());
        // The theme's margin: the corners stay clear.
        for (QPoint corner :
             {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)}) {
            EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x() << "," << corner.y();
        }
        int shown = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) shown += qAlpha(icon.pixel(x, y)) > 0;
        }
        EXPECT_GT(shown, size * size * 2 / 5);
        EXPECT_LT(shown, size * size * 9 / 10);
    }
    // No other size beside them, which the theme would have to fall back from.
    const QStringList folders = QDir(QStringLiteral(PONTIVAR_ICON_DIR "/hicolor"))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(folders.size(), static_cast<int>(std::size(kThemeSizes)));
}

TEST(DesktopIconFiles, DrawnAgainToTheSameBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string error;
    ASSERT_TRUE(writeDesktopIcons(dir.path().toStdString(), PONTIVAR_APP_ID, error)) << error;
    for (int size : kThemeSizes) {
        SCOPED_TRACE(size);
        QFile again(iconPath(dir.path(), size));
        QFile built(builtIcon(size));
        ASSERT_TRUE(again.open(QIODevice::ReadOnly) && built.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), built.readAll());
    }
}

TEST(DesktopIconFiles, AFolderThatCannotBeMadeIsNamed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file where the theme's folder should be.
    QFile blocker(dir.filePath(QStringLiteral("hicolor")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::string error;
    EXPECT_FALSE(writeDesktopIcons(dir.path().toStdString(), "name", error));
    EXPECT_NE(error.find(dir.filePath(QStringLiteral("hicolor")).toStdString()), std::string::npos)
        << error;
}

// ---- The drawing ----

TEST(DesktopIconDrawing, AnAceWithTheRedChipBeforeItsLowerRightAtEverySize) {
    for (int size : kThemeSizes) {
        SCOPED_TRACE(size);
        const QImage icon = straight(pic::desktopIconPicture(size));
        const Ink chip = inkWhere(icon, isChipRed);
        const Ink card = inkWhere(icon, isCardWhite);
        const Ink spade = inkWhere(icon, isSpadeBlack);
        ASSERT_GT(chip.count, size * size / 20);
        ASSERT_GT(card.count, size * size / 20);
        ASSERT_GT(spade.count, size * size / 100);
        EXPECT_GT(chip.x, 0.6);
        EXPECT_GT(chip.y, 0.6);
        EXPECT_LT(card.x, chip.x - 0.15);
        EXPECT_LT(card.y, chip.y - 0.1);
        // The spade shows on the card, clear of the chip.
        EXPECT_LT(spade.x, chip.x - 0.15);
        EXPECT_LT(spade.y, chip.y - 0.15);
    }
}

TEST(DesktopIconDrawing, SmallSizesAreDrawnOnThePixelGridNotShrunk) {
    const QImage large = pic::desktopIconPicture(256);
    for (int size : kThemeSizes) {
        if (size > pic::kLargestGridIcon) continue;
        SCOPED_TRACE(size);
        EXPECT_TRUE(edgesOnWholePixels(straight(pic::desktopIconPicture(size))));
        // The shortcut this guards against.
        EXPECT_FALSE(edgesOnWholePixels(
            straight(large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
    }
}

}  // namespace
