/*
 * Checks the F9 new-game dialog from the title screen and during a game, driving the game through
 * keys and clicks and comparing what is shown and said after a mark. It covers how the dialog
 * opens, how arrows, Space, Escape, Enter and clicks move between single and multi player, and
 * what a new game resets and what it keeps. It also covers where F9 is refused and how the options
 * menu chooses the rules.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using Phrases = std::vector<std::string>;

class NewGameTest : public GameTest {
protected:
    void fromTitle() { settle(OpeningScreen); }
    // Opens a round's betting from the title and sets the mark, so that said() reports only what
    // comes after it.
    void betting() {
        settle(OpeningScreen);
        game().table.shoePosition = 0;
        game().newround();
        h->waitForPlayer();
        mark = h->transcript.size();
    }
};

TEST_F(NewGameTest, F9OnTheTitleScreenOpensTheDialogAtOnce) {
    fromTitle();
    h->key(vk::F9);
    EXPECT_EQ(game().flow.mode, NewGameDialog);
    EXPECT_EQ(game().flow.previousMode, OpeningScreen);
    // From the title screen no box asks first, unlike during a game.
    EXPECT_TRUE(h->transcript.texts("box", mark).empty());
    EXPECT_EQ(game().table.selection, 0);
    const plat::Control& tick = game().ctl.imgTick(0);
    const plat::Control& one = game().ctl.lblOptMenu(2);
    EXPECT_TRUE(tick.Visible);
    // The tick is centred under the "One" label.
    EXPECT_FLOAT_EQ(tick.Left + tick.Width / 2, one.Left + one.Width / 2);
    EXPECT_EQ(one.Caption(), " One ");
    EXPECT_EQ(game().ctl.lblOptMenu(3).Caption(), " Multi ");
    EXPECT_TRUE(game().ctl.lblSetup->Visible);
    EXPECT_FALSE(game().ctl.imgKey(2).Visible);
    // Waiting lets the queued speech be heard before it is compared.
    h->waitForPlayer();
    EXPECT_EQ(said(), Phrases{"Use the arrow keys to choose the number of players, then press "
                              "enter to begin, currently set to single player game"});
}

TEST_F(NewGameTest, ArrowsToggleTheChoiceAndSpaceRepeatsIt) {
    fromTitle();
    h->key(vk::F9);
    const int arrows[] = {vk::Left, vk::Up, vk::Right, vk::Down};
    for (int i = 0; i < 4; ++i) {
        mark = h->transcript.size();
        h->key(arrows[i]);
        h->waitForPlayer();
        // Every arrow toggles the choice: Left gives multi, Up single, Right multi, and Down
        // single again.
        const bool multi = i % 2 == 0;
        EXPECT_EQ(game().table.selection, multi ? 1 : 0);
        EXPECT_EQ(said(), Phrases{multi ? "Multi player game " : "Single player game "});
    }
    mark = h->transcript.size();
    // After four toggles Space repeats the single-player choice without changing it.
    h->key(vk::Space);
    h->waitForPlayer();
    EXPECT_EQ(said(), Phrases{"Single player game "});
}

TEST_F(NewGameTest, EnterStartsANewGameWithAFreshShoe) {
    fromTitle();
    // A tally and a low chip count are set beforehand, to show that a new game resets the chips to
    // 100 but keeps the tally.
    game().table.tally[1][1] = 7;
    game().table.chips[1] = 3;
    h->key(vk::F9);
    h->key(vk::Right);
    h->key(vk::Enter);
    EXPECT_EQ(game().flow.mode, Betting);
    EXPECT_EQ(game().table.playerMode, MultiPlayer);
    // The chosen mode is also kept in preferences[5].
    EXPECT_EQ(game().flow.preferences[5], MultiPlayer);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(game().table.chips[i], 100);
    EXPECT_EQ(game().table.bet[1], 10);
    EXPECT_EQ(game().table.bet[2], 0);
    EXPECT_EQ(game().table.shoePosition, 0);
    EXPECT_EQ(game().table.tally[1][1], 7) << "the tally outlives games";
    EXPECT_EQ(said("say-sync"), Phrases{"Please wait a moment while I shuffle the deck"});
    EXPECT_FALSE(game().ctl.lblSetup->Visible);
}

TEST_F(NewGameTest, EscapeReturnsToWhereTheDialogWasOpened) {
    fromTitle();
    h->key(vk::F9);
    mark = h->transcript.size();
    h->key(vk::Escape);
    h->waitForPlayer();
    EXPECT_EQ(game().flow.mode, OpeningScreen);
    EXPECT_EQ(said(), Phrases{"Press function key F 9 to start a new game, or function key F 1 "
                              "for help."});
    EXPECT_FALSE(game().ctl.lblSetup->Visible);
    EXPECT_TRUE(game().ctl.imgKey(3).Visible) << "the title screen's keys are back";

    betting();
    // During a game F9 asks first; answering yes beforehand opens the dialog.
    h->confirm.answer(true);
    h->key(vk::F9);
    ASSERT_EQ(game().flow.mode, NewGameDialog);
    h->key(vk::Right);
    mark = h->transcript.size();
    h->key(vk::Escape);
    h->waitForPlayer();
    EXPECT_EQ(game().flow.mode, Betting);
    EXPECT_EQ(game().table.playerMode, SinglePlayer) << "Escape keeps the mode";
    // The dialog says "cancelled" and then the choice it was left on, while the mode stays single
    // player.
    EXPECT_EQ(said(), (Phrases{"cancelled ", "Multi player game "}));
}

TEST_F(NewGameTest, DuringAGameF9AsksFirstAndCancelChangesNothing) {
    betting();
    // The box is answered Cancel, so F9 leaves betting as it was.
    h->confirm.answer(false);
    h->key(vk::F9);
    EXPECT_EQ(game().flow.mode, Betting);
    EXPECT_EQ(h->transcript.texts("box", mark),
              Phrases{"Start a new game. Are you sure? -> Cancel"});
    EXPECT_EQ(said(), (Phrases{"Are you sure you want to start a new game? Press the enter key to "
                               "confirm or the escape key to cancel.",
                               "cancelled"}));
}

TEST_F(NewGameTest, F9IsRefusedWhereItDoesNothing) {
    // F9 is refused in every one of these phases; each is settled on in turn.
    for (int mode : {OptionsMenu, ResumePending, Help, DealFirstCards, DealSecondCards,
                     DealComplete, Insurance, PlayerTurn, DealerTurn}) {
        settle(mode);
        // A resumed game waits for its announcement before it opens betting.
        if (mode == ResumePending) game().engine.speechQueue = "Resuming";
        h->key(vk::F9);
        // The phase's own block may move on; F9 itself does nothing.
        EXPECT_NE(game().flow.mode, NewGameDialog) << mode;
        EXPECT_TRUE(h->transcript.texts("box", mark).empty());
    }
}

TEST_F(NewGameTest, TheRulesVersionComesFromTheOptionsMenusChoice) {
    fromTitle();
    // A menu option of 1 gives the non-European rules and 0 the European ones, read when F9 is
    // pressed.
    game().flow.menuOption[1][2] = 1;
    h->key(vk::F9);
    EXPECT_FALSE(game().table.european);
    h->key(vk::Escape);
    game().flow.menuOption[1][2] = 0;
    h->key(vk::F9);
    EXPECT_TRUE(game().table.european);
}

}  // namespace

namespace {

class NewGameClickTest : public GameTest {};

TEST_F(NewGameClickTest, TheDialogCanBeAnsweredWithTheMouse) {
    struct Case {
        int last;  // "Select" (4) cancels, "Continue" (5) starts
        int modeAfter;
        int playerMode;
    } cases[] = {{4, OpeningScreen, SinglePlayer}, {5, Betting, MultiPlayer}};
    for (const Case& c : cases) {
        settle(OpeningScreen);
        game().table.playerMode = SinglePlayer;
        h->key(vk::F9);
        mark = h->transcript.size();
        // Clicking label 3 chooses multi player, as Right does.
        ASSERT_TRUE(h->click("lblOptMenu", 3));
        EXPECT_EQ(said(), std::vector<std::string>{"Multi player game"});
        EXPECT_EQ(game().table.selection, 1);
        ASSERT_TRUE(h->click("lblOptMenu", c.last));
        // The clicked label turns red at once, and its choice takes effect only on the next tick.
        EXPECT_EQ(game().ctl.lblOptMenu(c.last).ForeColor, plat::rgb(255, 0, 0));
        h->tick();
        EXPECT_EQ(game().flow.mode, c.modeAfter);
        EXPECT_EQ(game().table.playerMode, c.playerMode);
    }
}

}  // namespace
