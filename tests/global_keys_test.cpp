/*
 * Drives the game's keys that work in any phase through the GameTest fixture, checking what is
 * spoken, what state changes and that the phase stays put. Each looping test calls settle before
 * every case and resets the fields it checks, so one case's result cannot carry into the next.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

class GlobalKeysTest : public GameTest {};

TEST_F(GlobalKeysTest, F1WithModifiersChangesVoiceOrSpeed) {
    struct Case {
        int shift;
        const char* said;
        int voiceIndex;
        int speed;
    } cases[] = {
        {shiftstate::Shift, "Voice changed to Voice B", 1, 2},
        {shiftstate::Ctrl, "Voice changed to Voice C", 2, 2},
        {shiftstate::Shift | shiftstate::Ctrl, "Speed changed to fast", 0, 3},
        {shiftstate::Alt, "Speed changed to fast", 0, 3},
        {shiftstate::Alt | shiftstate::Shift, "Speed changed to fast", 0, 3},
    };
    for (const Case& c : cases) {
        settle(Betting);
        // The voice and speed go back to 0 and 2 each round, so every expected value is measured
        // from the same start: Shift gives voice 1, Ctrl voice 2, and each Alt or Ctrl+Shift case
        // raises the speed from 2 to 3 with the voice left at 0.
        game().engine.voiceIndex = 0;
        game().engine.speechSpeed = 2;
        h->key(vk::F1, c.shift);
        EXPECT_EQ(said(), std::vector<std::string>{c.said}) << c.shift;
        EXPECT_EQ(game().engine.voiceIndex, c.voiceIndex) << c.shift;
        EXPECT_EQ(game().engine.speechSpeed, c.speed) << c.shift;
        EXPECT_EQ(game().flow.mode, Betting) << c.shift;
    }
}

TEST_F(GlobalKeysTest, CtrlAltPSpeaksTheNextCardWithoutDealingIt) {
    settle(Betting);
    // With the shoe at 7, the card the peek reads is entry 8; the position staying at 7 afterwards
    // shows that the card was read, not dealt.
    game().table.shoePosition = 7;
    game().table.shoe[8] = "qd";
    h->key(vk::P, shiftstate::Ctrl | shiftstate::Alt);
    EXPECT_EQ(said(), std::vector<std::string>{"Queen of diamonds "});
    EXPECT_EQ(game().table.shoePosition, 7);
    EXPECT_EQ(game().table.shoe[8], "QD") << "an announced card stands in upper case";
}

TEST_F(GlobalKeysTest, CtrlAltPSaysNothingWithoutANextCard) {
    struct Case {
        const char* name;
        int shift;
        int position;
    } cases[] = {
        {"Ctrl+Shift+Alt+P is not the peek", 7, 0},
        {"a shoe to be remade has no next card", 6, kShoeSize},
        {"past the decks in use the entry is empty", 6, 52},
    };
    for (const Case& c : cases) {
        settle(Betting);
        // Entry 1 holds a card, so in the first case, at position 0, there is a next card and only
        // the extra Shift keeps the game silent.
        game().table.shoe[1] = "As";
        game().table.shoePosition = c.position;
        h->key(vk::P, c.shift);
        // Three ticks give any queued speech time to reach the voice before the silence is
        // checked.
        h->tick(3);
        EXPECT_TRUE(said().empty()) << c.name;
    }
}

TEST_F(GlobalKeysTest, F3InvertsTheColoursInEveryPhaseAndBackAgain) {
    for (int mode : {OpeningScreen, Betting, Help, PlayerTurn}) {
        settle(mode);
        h->key(vk::F3);
        EXPECT_EQ(game().ctl.picbox->BackColor, 0xFFBFFF) << mode;
        h->key(vk::F3, shiftstate::Shift);
        EXPECT_EQ(game().ctl.picbox->BackColor, 0x004000) << mode;
    }
}

TEST_F(GlobalKeysTest, TheTitleScreenAnswersAnyKeyWithItsPrompt) {
    const std::string prompt =
        "Press function key F 9 to start a new game, or function key F 1 for help. ";
    for (int key : {vk::Space, vk::Enter, vk::F4, vk::Left}) {
        settle(OpeningScreen);
        h->key(key);
        EXPECT_EQ(said(), std::vector<std::string>{prompt}) << key;
        EXPECT_EQ(game().flow.mode, OpeningScreen) << key;
    }
}

TEST_F(GlobalKeysTest, EnterOnTheTitleScreenResumesASavedGame) {
    settle(OpeningScreen);
    game().flow.canResume = true;
    game().table.playerMode = MultiPlayer;
    h->key(vk::Enter);
    EXPECT_EQ(game().flow.mode, ResumePending);
    EXPECT_FALSE(game().flow.canResume);
    EXPECT_EQ(said(), std::vector<std::string>{"Resuming an unfinished multi-player game. "});
    EXPECT_EQ(game().ctl.imgKey(4).Picture, game().engine.tempFolder + "f0-1.gif");
}

TEST_F(GlobalKeysTest, KeyBufferHoldsOneKeyAsCodeAndShiftDigit) {
    // Form_KeyDown is called straight on the form with no tick, so the buffer shows only what the
    // key handler stored: one character for the key code, then the shift state as a digit.
    game().Form_KeyDown(vk::F12, 5);
    EXPECT_EQ(game().flow.keyBuffer, std::string("\x7b") + "5");
    game().Form_KeyDown(vk::Enter, 0);
    EXPECT_EQ(game().flow.keyBuffer, std::string("\r0"));
    // Nothing a keyboard can send lies outside a character; such codes are ignored.
    game().Form_KeyDown(300, 0);
    EXPECT_EQ(game().flow.keyBuffer, std::string("\r0"));
}

}  // namespace
