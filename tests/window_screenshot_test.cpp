// The real painting of the window's controls under the offscreen platform,
// with a screenshot saved for a look (build/tests/screenshots/).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <array>
#include <vector>

#include "harness/harness.h"
#include "platform/window/canvas.h"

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
    // The table surface in twips; a screen taller than the tallest laid out
    // as it is draws it larger.
    float across() const { return h.form->ctl.picbox->Width; }
    float down() const { return h.form->ctl.picbox->Height; }
    QColor at(const QImage& image, float xTwips, float yTwips) const {
        return image.pixelColor(static_cast<int>(xTwips * 1920 / across()),
                                static_cast<int>(yTwips * 1080 / down()));
    }
    // A round dealt from a stacked shoe to hands 1 to 4 with these bets.
    void deal(bool european, std::array<int, 4> bets, const std::vector<const char*>& cards) {
        Blackjack& g = *h.form;
        g.table.european = european;
        for (int hand = 1; hand <= 4; ++hand) g.table.bet[hand] = bets[hand - 1];
        for (size_t i = 0; i < cards.size(); ++i) g.table.shoe[i + 1] = cards[i];
        g.table.shoePosition = 0;
        g.newround();
        h.waitForPlayer();
        h.key(vk::Enter);
        h.waitForPlayer();
    }
    harness::Harness h;
    plat::Canvas canvas;
};

TEST_F(WindowScreenshot, TheBareTableAndTheMenuLabelInvertedByF3) {
    h.form->clear();
    h.form->ctl.lblMenu->Visible = true;
    QImage bare = shot("bare-table");
    EXPECT_EQ(at(bare, across() / 2, down() / 2), QColor(0, 64, 0));
    EXPECT_EQ(at(bare, 45, 45), QColor(0, 0, 0)) << "the black ground of the ? label";

    h.key(vk::F3);
    QImage inverted = shot("bare-table-inverted");
    EXPECT_EQ(at(inverted, across() / 2, down() / 2), QColor(255, 191, 255));
    EXPECT_EQ(at(inverted, 45, 45), QColor(255, 255, 255));
}

TEST_F(WindowScreenshot, TheTitleScreenAndAHelpPageWithTheirPictures) {
    // The title picture covers the table; the key column stands on its frame.
    QImage title = shot("title-pictures");
    EXPECT_NE(at(title, across() / 2, down() / 4), QColor(0, 64, 0));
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
    EXPECT_EQ(at(page, picture.Left / 2, down() / 2), QColor(0, 64, 0)) << "the table on the left";
    EXPECT_EQ(at(page, across() - picture.Left / 2, down() / 2), QColor(0, 64, 0))
        << "and on the right";
}

TEST_F(WindowScreenshot, TheBettingScreenOfASinglePlayerGame) {
    h.form->table.shoePosition = 0;
    h.form->newround();
    h.key(vk::Right);
    QImage betting = shot("betting");
    EXPECT_EQ(at(betting, across() / 2, 200), QColor(0, 64, 0));
    const plat::Control& title = h.form->ctl.lblOptMenu(0);
    EXPECT_EQ(at(betting, title.Left + 60, title.Top + title.Height / 2), QColor(255, 255, 0))
        << "the title's yellow ground";
}

}  // namespace

namespace {

TEST_F(WindowScreenshot, ARoundOnTheTable) {
    Blackjack& g = *h.form;
    deal(false, {10, 10, 0, 0}, {"Qs", "8h", "As", "6d", "9h", "7c", "10c", "5d"});
    ASSERT_EQ(g.flow.mode, Insurance);
    QImage insurance = shot("insurance");
    EXPECT_EQ(at(insurance, 45, 45), QColor(0, 0, 0)) << "the legend's black band";
    // The "?" ends where the Left key begins, in both directions.
    const plat::Control& menu = *g.ctl.lblMenu;
    const plat::Control& left = g.ctl.imgKey(0);
    EXPECT_LE(menu.Left + menu.Width, left.Left);
    EXPECT_LE(menu.Top + menu.Height, left.Top);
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

// The dealer draws to four cards; the band of the Continue key stands to
// their right.
TEST_F(WindowScreenshot, TheRoundOverBandBesideTheDealersFourCards) {
    Blackjack& g = *h.form;
    deal(true, {10, 0, 0, 0}, {"10s", "3c", "9h", "2s", "3d", "9c"});
    h.key(vk::Right);
    h.key(vk::Right);
    h.key(vk::Enter);  // hand 1 stands on 19
    h.waitForPlayer();
    ASSERT_EQ(g.flow.mode, RoundOver);
    ASSERT_EQ(cardCount(g.table.dealerHand), 4);
    QImage settled = shot("round-over-dealer-four-cards");
    const plat::Control& band = *g.ctl.shpSel;
    const plat::Control& enter = g.ctl.imgKey(4);
    EXPECT_EQ(at(settled, band.Left + 60, band.Top + 60), QColor(0, 0, 0)) << "the black band";
    EXPECT_NE(at(settled, enter.Left + enter.Width / 2, enter.Top + enter.Height / 2),
              QColor(0, 0, 0))
        << "the Enter key on it";
    float right = 0;  // of the dealer's cards
    for (int card = 1; card <= 60; ++card) {
        const plat::Control& c = g.ctl.imgCard(card);
        if (c.Visible && c.Top == g.ctl.imgCard(5).Top) right = std::max(right, c.Left + c.Width);
    }
    EXPECT_LE(right, band.Left);
    EXPECT_NE(at(settled, right - 60, band.Top + band.Height / 2), QColor(0, 0, 0))
        << "the fourth card's edge beside the band";
}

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
