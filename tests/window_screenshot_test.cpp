// The real painting of the window's controls under the offscreen platform,
// with a screenshot saved for a look (build/tests/screenshots/).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "harness/harness.h"
#include "platform/canvas.h"

namespace {

QColor at(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

TEST(WindowScreenshot, TheTitleScreenIsPaintedAndInvertedByF3) {
    harness::Harness h;
    h.start();
    h.tick();
    plat::Canvas canvas(h.form->ctl.Controls);
    canvas.resize(1920, 1080);
    QDir().mkpath(PONTIVAR_SCREENSHOTS);
    const QString path = QString(PONTIVAR_SCREENSHOTS) + "/title.png";
    ASSERT_TRUE(canvas.saveScreenshot(path));
    QImage shot(path);
    ASSERT_EQ(shot.size(), QSize(1920, 1080));
    // The table's green where no picture lies yet, the black frame of the key
    // column at the bottom right, and the black "?" label at the top left.
    EXPECT_EQ(at(shot, 960, 300), QColor(0, 64, 0));
    const plat::Control& frame = *h.form->ctl.shpOff;
    EXPECT_EQ(at(shot, static_cast<int>(frame.Left / 15) + 5, 1075), QColor(0, 0, 0));
    EXPECT_EQ(at(shot, 3, 3), QColor(0, 0, 0));

    h.key(vk::F3);
    ASSERT_TRUE(canvas.saveScreenshot(QString(PONTIVAR_SCREENSHOTS) + "/title-inverted.png"));
    QImage inverted(QString(PONTIVAR_SCREENSHOTS) + "/title-inverted.png");
    EXPECT_EQ(at(inverted, 960, 300), QColor(255, 191, 255));
    EXPECT_EQ(at(inverted, static_cast<int>(frame.Left / 15) + 5, 1075), QColor(255, 255, 255));
}

}  // namespace
