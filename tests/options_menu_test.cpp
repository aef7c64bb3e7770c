/*
 * Tests of the options page that F8 opens. They cover which modes let it open, how the arrow keys
 * move over four rows and cycle each row's value with speech, how Enter applies and Escape cancels
 * the choices, Help opened over the page, clicks on value labels, and the layout on a 1280 by 1024
 * screen. The fixture's open() settles on the title screen, presses F8 and sets mark after the
 * page's spoken introduction. after() then returns the first phrase said after one key, or an
 * empty string when nothing was said, so a silent key can be checked.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using Phrases = std::vector<std::string>;

class OptionsMenuTest : public GameTest {
protected:
    void open() {
        settle(OpeningScreen);
        h->key(vk::F8);
        ASSERT_EQ(game().flow.mode, OptionsMenu);
        h->waitForPlayer();
        // The mark is set after the introduction, so each test reads only what its own keys make
        // the game say.
        mark = h->transcript.size();
    }
    std::string after(int key) {
        mark = h->transcript.size();
        h->key(key);
        h->waitForPlayer();
        auto s = said();
        return s.empty() ? "" : s.front();
    }
};

TEST_F(OptionsMenuTest, F8OpensThePageOnlyFromTheTitleAndTheBets) {
    open();
    EXPECT_EQ(game().flow.previousMode, OpeningScreen);
    EXPECT_TRUE(game().ctl.lblSetup->Visible);
    // The introduction is the last "say" entry before the mark that open() set.
    EXPECT_EQ(h->transcript.texts("say", mark - 1).back(),
              "Options Menu. Use the up and down arrow keys to select the category, and the left "
              "and right arrow keys to change the value. Press the enter key to save the settings "
              "and continue, or the escape key to cancel any changes.");
    for (int mode : {DealFirstCards, PlayerTurn, RoundOver, Help, NewGameDialog, OptionsMenu}) {
        settle(mode);
        // The marker shows whether F8 wrote previousMode, which it does only when it opens the
        // page.
        game().flow.previousMode = 77;
        h->key(vk::F8);
        EXPECT_NE(game().flow.previousMode, mode == OptionsMenu ? OptionsMenu : 77 + 1) << mode;
        EXPECT_EQ(game().flow.previousMode, 77) << mode;
    }
}

TEST_F(OptionsMenuTest, RowsAndValuesAreSpokenAndWrap) {
    open();
    // Until a row is chosen, Left and Right say nothing.
    EXPECT_EQ(after(vk::Right), "") << "no row yet";
    // Up from no row wraps round to the last row. Down from there wraps to the first row, the
    // version. The order runs version, decks, animation, sound.
    EXPECT_EQ(after(vk::Up), "Sound effects, currently set to Sound effects on");
    EXPECT_EQ(after(vk::Down), "Choose the version, currently set to European");
    EXPECT_EQ(after(vk::Left), "American");
    EXPECT_EQ(after(vk::Down), "Choose the number of decks of cards, currently set to One deck");
    // Left from the first deck value wraps round to the last, six decks.
    EXPECT_EQ(after(vk::Left), "Six decks");
    EXPECT_EQ(after(vk::Right), "One deck");
    EXPECT_EQ(after(vk::Down), "Animation effects, currently set to Animation on");
    EXPECT_EQ(after(vk::Right), "Animation off");
    EXPECT_EQ(after(vk::Right), "Animation on");
    EXPECT_EQ(after(vk::Down), "Sound effects, currently set to Sound effects on");
    // A full pass brings the version row back with the value chosen on it earlier.
    EXPECT_EQ(after(vk::Down), "Choose the version, currently set to American");
    const plat::Control& band = *game().ctl.shpSel;
    EXPECT_TRUE(band.Visible);
    EXPECT_EQ(band.DrawMode, 10);
    // The band sits 300 units above the top of label 2, on the version row.
    EXPECT_FLOAT_EQ(band.Top, game().ctl.lblOptMenu(2).Top - 300);
}

TEST_F(OptionsMenuTest, EnterAppliesTheChoices) {
    open();
    // Setting the prompt shows it is said again after the page closes.
    game().flow.lastPrompt = "the title's prompt";
    h->key(vk::Enter);
    h->waitForPlayer();
    EXPECT_EQ(said(), (Phrases{"settings saved", "the title's prompt"}));
    EXPECT_EQ(game().flow.mode, OpeningScreen);
    // preferences[7] holds the deck count: 1 here and 3 after the changes below.
    EXPECT_EQ(game().flow.preferences[7], 1);
    // Three decks, American, sound off: a new shoe and 100 chips on every seat.
    open();
    // A changed stack of chips shows the reset to 100.
    game().table.chips[2] = 3;
    h->key(vk::Down);
    h->key(vk::Right);  // American
    h->key(vk::Down);
    h->key(vk::Right);
    // Two steps right from one deck reach three decks.
    h->key(vk::Right);  // three decks
    h->key(vk::Up);
    // Up from decks goes past the version and wraps round to the sound row.
    h->key(vk::Up);
    h->key(vk::Right);  // sound effects off
    mark = h->transcript.size();
    h->key(vk::Enter);
    h->waitForPlayer();
    const Blackjack& g = game();
    EXPECT_FALSE(g.table.european);
    EXPECT_EQ(g.table.deckCount, 3);
    EXPECT_EQ(g.flow.preferences[7], 3);
    EXPECT_EQ(g.flow.preferences[6], 1);
    EXPECT_EQ(g.flow.preferences[1], 1);
    EXPECT_EQ(g.flow.mode, Betting);
    EXPECT_EQ(g.table.chips[2], 100);
    EXPECT_EQ(g.table.shoePosition, 0);
    // Changing the version and the deck count leads to a new shuffle and the betting mode, and not
    // to "settings saved".
    EXPECT_EQ(said("say-sync"), Phrases{"Please wait a moment while I shuffle the decks"});
    for (const std::string& s : said()) EXPECT_NE(s, "settings saved");
}

TEST_F(OptionsMenuTest, EscapeCancelsButTheChoicesStayOnThePage) {
    open();
    game().flow.lastPrompt = "the title's prompt";
    h->key(vk::Down);
    h->key(vk::Right);
    mark = h->transcript.size();
    h->key(vk::Escape);
    h->waitForPlayer();
    EXPECT_EQ(said(), (Phrases{"cancelled", "the title's prompt"}));
    EXPECT_TRUE(game().table.european);
    EXPECT_FALSE(game().ctl.lblSetup->Visible);
    h->key(vk::F8);
    const plat::Control& tick = game().ctl.imgTick(0);
    const plat::Control& american = game().ctl.lblOptMenu(3);
    // The tick still marks American, label 3: the choice stays on the page though it was not
    // applied.
    EXPECT_FLOAT_EQ(tick.Left + tick.Width / 2, american.Left + american.Width / 2);
    // The title screen laid out again has set its own prompt, which Space repeats.
    EXPECT_EQ(after(vk::Space),
              "Press function key F 9 to start a new game, or function key F 1 for help.");
}

TEST_F(OptionsMenuTest, HelpOverThePageComesBackToItAndThePageBackToTheTitle) {
    open();
    h->key(vk::F1);
    ASSERT_EQ(game().flow.mode, Help);
    h->key(vk::Escape);
    EXPECT_EQ(game().flow.mode, OptionsMenu);
    EXPECT_TRUE(game().ctl.lblSetup->Visible);
    h->key(vk::Escape);
    EXPECT_EQ(game().flow.mode, OpeningScreen);
}

TEST_F(OptionsMenuTest, ClickingAValueChoosesItAtOnce) {
    open();
    game().ctl.shpSel->Visible = true;
    // Label 7 is the third deck value. Options count from 0 and rows from 0 here, so this sets
    // value 2 on row 1.
    ASSERT_TRUE(h->click("lblOptMenu", 7));  // " 3 "
    EXPECT_EQ(game().flow.menuOption[2][2], 2);
    EXPECT_EQ(game().flow.menuRow, 1);
    EXPECT_EQ(h->transcript.texts("say", mark).back(), "Three decks");
    EXPECT_FALSE(game().ctl.shpSel->Visible);
    // The click also selected the row, so Right steps on from three decks to four.
    EXPECT_EQ(after(vk::Right), "Four decks");
    ASSERT_TRUE(h->click("lblOptMenu", 3));   // " American "
    ASSERT_TRUE(h->click("lblOptMenu", 19));  // "Continue"
    EXPECT_EQ(game().ctl.lblOptMenu(19).ForeColor, plat::rgb(255, 0, 0));
    // Continue first turns red, and the choices apply on the next tick.
    h->tick();
    EXPECT_FALSE(game().table.european);
    EXPECT_EQ(game().table.deckCount, 4);
}

// Laid out as it is, 1024 pixels high, rather than drawn larger.
TEST(OptionsPageLayout, OnA1280By1024Screen) {
    // The test lays out the page for a screen no taller than 1024 while the screen itself is 1280
    // by 1024.
    harness::Options o;
    o.screenWidth = 1280;
    o.screenHeight = 1024;
    o.tallestScreenLaidOut = 1024;
    harness::Harness h(o);
    h.start();
    h.tick();
    Blackjack& g = *h.form;
    // These options are set before F8, so the page opens with these values ticked.
    g.flow.menuOption[1][2] = 1;
    g.flow.menuOption[2][2] = 3;
    g.flow.menuOption[3][2] = 1;
    g.flow.menuOption[4][2] = 0;
    h.key(vk::F8);
    ASSERT_EQ(g.flow.mode, OptionsMenu);
    // The row-name labels 1, 4, 11 and 14 stand 1845 units apart.
    const float tops[] = {4290, 6135, 7980, 9825};
    const int names[] = {1, 4, 11, 14};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(g.ctl.lblOptMenu(names[i]).Top, tops[i]);
    EXPECT_FLOAT_EQ(g.ctl.imgKey(0).Top, 13515);
    EXPECT_FLOAT_EQ(g.ctl.lblOptMenu(6).Left - g.ctl.lblOptMenu(5).Left, 1500);
    EXPECT_FLOAT_EQ(g.ctl.lblOptMenu(13).Left, g.ctl.lblOptMenu(16).Left);
    EXPECT_EQ(g.ctl.lblOptMenu(2).BorderStyle(), 1);
    EXPECT_EQ(g.ctl.lblOptMenu(12).BorderStyle(), 0);
    // A row's tick lands on the label of its first value plus its option. For example, deck option
    // 3 gives label 5 plus 3, which is 8, and sound option 0 gives label 15.
    const int chosen[] = {3, 8, 13, 15};
    for (int i = 0; i < 4; ++i) {
        const plat::Control& tick = g.ctl.imgTick(i);
        const plat::Control& value = g.ctl.lblOptMenu(chosen[i]);
        EXPECT_FLOAT_EQ(tick.Left + tick.Width / 2, value.Left + value.Width / 2) << i;
        EXPECT_TRUE(tick.Visible);
    }
    const float titleSize = g.ctl.lblOptMenu(0).FontSize();
    EXPECT_FLOAT_EQ(titleSize, 2 * g.ctl.lblOptMenu(1).FontSize());
    h.key(vk::Escape);
    // Opening the page a second time must not scale the title's font again.
    h.key(vk::F8);
    EXPECT_FLOAT_EQ(g.ctl.lblOptMenu(0).FontSize(), titleSize) << "not enlarged again";
}

}  // namespace
