// The real painting of the window's controls under the offscreen platform,
// with a screenshot saved for a look (build/tests/screenshots/).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "harness/harness.h"
#include "platform/canvas.h"

namespace {

// A started game on a 1920 x 1080 canvas, past its start-up tick.
class WindowScreenshot : public ::testing::Test {
protected:
    WindowScreenshot() : canvas(startGame().ctl.Controls) {
        canvas.resize(1920, 1080);
        QDir().mkpath(PONTIVAR_SCREENSHOTS);
    }
    Blackjack& startGame() {
        h.start();
        h.tick();
        return *h.form;
    }
    // Saves the window as NAME.png and reads it back.
    QImage shot(const char* name) {
        const QString path = QString(PONTIVAR_SCREENSHOTS) + "/" + name + ".png";
        EXPECT_TRUE(canvas.saveScreenshot(path));
        QImage image(path);
        EXPECT_EQ(image.size(), QSize(1920, 1080));
        return image;
    }
    static QColor at(const QImage& image, float xTwips, float yTwips) {
        return image.pixelColor(static_cast<int>(xTwips / 15), static_cast<int>(yTwips / 15));
    }
    harness::Harness h;
    plat::Canvas canvas;
};

TEST_F(WindowScreenshot, TheBareTableAndTheMenuLabelInvertedByF3) {
    h.form->clear();
    h.form->ctl.lblMenu->Visible = true;
    QImage bare = shot("bare-table");
    EXPECT_EQ(at(bare, 14400, 8100), QColor(0, 64, 0));
    EXPECT_EQ(at(bare, 45, 45), QColor(0, 0, 0)) << "the black ground of the ? label";

    h.key(vk::F3);
    QImage inverted = shot("bare-table-inverted");
    EXPECT_EQ(at(inverted, 14400, 8100), QColor(255, 191, 255));
    EXPECT_EQ(at(inverted, 45, 45), QColor(255, 255, 255));
}

TEST_F(WindowScreenshot, TheTitleScreenAndAHelpPageWithTheirPictures) {
    // The title picture covers the table; the key column stands on its frame.
    QImage title = shot("title-pictures");
    EXPECT_NE(at(title, 14400, 4500), QColor(0, 64, 0));
    const plat::Control& key = h.form->ctl.imgKey(0);
    EXPECT_NE(at(title, key.Left + key.Width / 2, key.Top + key.Height / 2), QColor(0, 0, 0));

    h.key(vk::F1);
    h.key(vk::F1);
    QImage page = shot("help-page-1");
    // On this 16:9 screen the 4:3 page stands in the middle, the table's
    // green either side.
    const plat::Control& picture = *h.form->ctl.imgHelp;
    EXPECT_EQ(at(page, picture.Left + 1500, 300), QColor(0, 146, 64))
        << "the page's green top band";
    EXPECT_EQ(at(page, picture.Left / 2, 8100), QColor(0, 64, 0)) << "the table on the left";
    EXPECT_EQ(at(page, 28800 - picture.Left / 2, 8100), QColor(0, 64, 0)) << "and on the right";
}

TEST_F(WindowScreenshot, TheBettingScreenOfASinglePlayerGame) {
    h.form->table.shoePosition = 0;
    h.form->newround();
    h.key(vk::Right);
    QImage betting = shot("betting");
    EXPECT_EQ(at(betting, 14400, 200), QColor(0, 64, 0));
    const plat::Control& title = h.form->ctl.lblOptMenu(0);
    EXPECT_EQ(at(betting, title.Left + 60, title.Top + title.Height / 2), QColor(255, 255, 0))
        << "the title's yellow ground";
}

}  // namespace

namespace {

TEST_F(WindowScreenshot, ARoundOnTheTable) {
    Blackjack& g = *h.form;
    g.table.european = false;
    g.table.bet = {10, 10, 0, 0, 0};
    const char* cards[] = {"Qs", "8h", "As", "6d", "9h", "7c", "10c", "5d"};
    for (int i = 0; i < 8; ++i) g.table.shoe[static_cast<size_t>(i) + 1] = cards[i];
    g.table.shoePosition = 0;
    g.newround();
    h.waitForPlayer();
    h.key(vk::Enter);
    h.waitForPlayer();
    ASSERT_EQ(g.flow.mode, Insurance);
    QImage insurance = shot("insurance");
    EXPECT_EQ(at(insurance, 45, 45), QColor(0, 0, 0)) << "the legend's black band";
    h.key(vk::Enter);
    h.waitForPlayer();
    ASSERT_EQ(g.flow.mode, PlayerTurn);
    QImage turn = shot("player-turn");
    const plat::Control& card = g.ctl.imgCard(1);
    const QColor middle = at(turn, card.Left + card.Width / 2, card.Top + card.Height / 2);
    EXPECT_NE(middle, QColor(255, 255, 207)) << "the queen is drawn over the highlight panel";
    EXPECT_NE(middle, QColor(0, 64, 0));
    h.key(vk::Right);
    h.key(vk::Right);
    h.key(vk::Enter);  // hand 1 stands on 16
    h.waitForPlayer();
    h.key(vk::Right);
    h.key(vk::Right);
    h.key(vk::Enter);  // hand 2 stands
    h.waitForPlayer();
    ASSERT_EQ(g.flow.mode, RoundOver);
    QImage settled = shot("round-over");
    const plat::Control& result = g.ctl.imgResult(0);
    EXPECT_NE(at(settled, result.Left + result.Width / 2, result.Top + result.Height / 2),
              QColor(0, 64, 0))
        << "a result picture under hand 1";
}

}  // namespace

namespace {

TEST_F(WindowScreenshot, TheOptionsPageAndTheNewGameDialog) {
    h.key(vk::F8);
    h.key(vk::Down);
    QImage options = shot("options-page");
    const plat::Control& tick = h.form->ctl.imgTick(0);
    EXPECT_NE(at(options, tick.Left + tick.Width / 2, tick.Top + tick.Height / 2), QColor(0, 0, 0))
        << "the tick stands on European";
    h.key(vk::Escape);
    h.key(vk::F9);
    QImage dialog = shot("new-game-dialog");
    const plat::Control& one = h.form->ctl.lblOptMenu(2);
    EXPECT_EQ(at(dialog, one.Left + 45, one.Top + one.Height - 45), QColor(255, 255, 0))
        << "the yellow ground of \" One \"";
}

}  // namespace
