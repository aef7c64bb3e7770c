// The larger twins of the pictures that big screens enlarge: drawn by the
// asset generator from the same shapes as the pictures, embedded beside them,
// and drawn by the window only when it shows a picture larger than its file.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <string>

#include "pic_hires.h"
#include "picture_difference.h"
#include "platform/files/resources.h"
#include "platform/window/picture_cache.h"

namespace {

QImage premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The picture the build wrote under `name`, from the cards or the images.
QImage builtPicture(const std::string& name) {
    for (const char* folder : {"CARDS", "IMAGES"}) {
        const QImage image(QStringLiteral(PONTIVAR_ASSET_DIR "/%1/%2.gif")
                               .arg(folder, QString::fromStdString(name)));
        if (!image.isNull()) return premultiplied(image);
    }
    return {};
}

TEST(HighResolutionPictures, EachTwinIsItsPictureDrawnLarger) {
    const auto& twins = pic::highResolutionPictures();
    ASSERT_EQ(twins.size(), 53u + 3 + 4 + 10 + 24) << "cards, marks, badges, buttons, keys";
    double worst = 0;
    std::string worstName;
    for (const pic::HighResolutionPicture& twin : twins) {
        SCOPED_TRACE(twin.name);
        const QImage large = premultiplied(
            QImage(QString::fromStdString(plat::highResolutionPicture(twin.name + ".gif"))));
        const QImage small = builtPicture(twin.name);
        ASSERT_FALSE(large.isNull());
        ASSERT_FALSE(small.isNull());
        EXPECT_EQ(large.size(), (small.size() * twin.scale));
        const double difference =
            meanDifference(premultiplied(large.scaled(small.size(), Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation)),
                           small);
        if (difference > worst) {
            worst = difference;
            worstName = twin.name;
        }
    }
    // Edges differ a little (the files cut their half-covered pixels, the
    // twins keep them smooth), the drawing not at all: unlike pictures differ
    // by far more.
    EXPECT_LT(worst, 3) << worstName;
    const QImage ace = builtPicture("AS");
    const QImage king = builtPicture("KH");
    EXPECT_GT(meanDifference(ace, king), 3 * worst);
}

TEST(HighResolutionPictures, WrittenTheSameBytesAsTheBuildWrote) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    for (const pic::HighResolutionPicture& twin : pic::highResolutionPictures()) {
        if (twin.name != "AS" && twin.name != "FNP-0" && twin.name != "OPT3B") continue;
        std::string error;
        ASSERT_TRUE(pic::writeHighResolutionPicture(out.path().toStdString(), twin, error))
            << error;
        QFile written(out.filePath(QString::fromStdString("HIRES/" + twin.name + ".png")));
        QFile built(QString::fromStdString(PONTIVAR_ASSET_DIR "/HIRES/" + twin.name + ".png"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly) && built.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), built.readAll()) << twin.name;
    }
}

TEST(HighResolutionPictures, FoundByThePicturesOwnName) {
    const struct {
        std::string path;
        std::string twin;
    } cases[] = {
        {"/home/ann/.cache/pontivar/as.gif", ":/HIRES/AS"},
        {"/tmp/a.b/10h.gif", ":/HIRES/10H"},
        {"/home/ann/.cache/pontivar/cl-1.gif", ":/HIRES/CL-1"},
        {plat::embeddedPicture("images", "tick"), ":/HIRES/TICK"},
        {"/home/ann/.cache/pontivar/hard-21.gif", ""},  // a total is never enlarged
        {"/home/ann/.cache/pontivar/help0.gif", ""},
        {"/home/ann/.cache/pontivar/", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::highResolutionPicture(c.path), c.twin) << c.path;
}

TEST(HighResolutionPictures, TheWindowDrawsFromTheTwinOnlyWhenItEnlarges) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("qh.gif");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string gif = plat::LoadResData("cards", "qh").value_or("");
    file.write(gif.data(), static_cast<qint64>(gif.size()));
    file.close();

    plat::PictureCache pictures(8 * 1024, 24 * 1024);
    const QImage twin(":/HIRES/QH");
    const QImage file71x96 = premultiplied(QImage(path));
    // A card as a 1920 x 1080 screen shows it, and as large as its file.
    const QImage enlarged = pictures.at(path.toStdString(), 1, QRect(40, 688, 250, 375));
    EXPECT_EQ(premultiplied(enlarged), premultiplied(twin.scaled(250, 375, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation)));
    const QImage asFile = pictures.at(path.toStdString(), 1, QRect(0, 0, 71, 96));
    EXPECT_EQ(premultiplied(asFile), file71x96);
    // On a device of two pixels a point the box is enlarged again.
    const QImage sharp = pictures.at(path.toStdString(), 1, QRect(0, 0, 71, 96), 2);
    EXPECT_EQ(sharp.size(), QSize(142, 192));
    EXPECT_EQ(premultiplied(sharp), premultiplied(twin.scaled(142, 192, Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation)));
}

}  // namespace
