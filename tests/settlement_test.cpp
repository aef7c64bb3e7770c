/*
 * Drives a round into settlement with the hand and dealer totals set directly, then checks what
 * the player sees and hears: the result picture, the spoken phrases, the chip counts and the keys
 * offered. SettlementTest calls resolve directly on one solo hand. The summary tests instead tick
 * the harness, which moves Settlement on to RoundOver or to the opening screen and reads the
 * summary aloud. The last test covers rounds whose losses end the game.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "round_fixture.h"

namespace {

using Phrases = std::vector<std::string>;

class SettlementTest : public GameTest {};

// The settlement shown and read: the result picture, the phrase and the
// chips, for one hand of each outcome. The sums themselves are the rules'.
TEST_F(SettlementTest, TheResultIsShownAndReadOut) {
    const struct {
        int total;
        const char* picture;
        const char* speech;
        int chips;
    } cases[] = {
        {20, "tick.gif", "you won\tyou now have 110 chips", 110},
        {17, "cross.gif", "you lost\tyou now have 90 chips", 90},
        {18, "draw.gif", "it's a draw\tyou now have 100 chips", 100},
    };
    h->waitForPlayer();
    Blackjack& g = game();
    // Each case bets 10 of 100 chips against a dealer total of 18: a 20 wins 10, a 17 loses 10,
    // and an 18 is a draw that leaves the chips unchanged.
    for (const auto& c : cases) {
        // The table is rebuilt on each pass, so no case depends on the one before it.
        TableState& t = g.table;
        t.playerMode = SinglePlayer;
        t.soloHand = true;
        t.chips[1] = 100;
        t.bet.fill(0);
        t.bet[1] = 10;
        t.isBlackjack[1] = t.isDoubled[1] = t.insured[1] = t.isSplit[1] = false;
        t.isBlackjack[5] = false;
        t.hands[1].fill(0);
        t.hands[1][0] = c.total;
        t.hands[1][1] = 1;
        t.hands[1][2] = 2;
        t.dealerHand.fill(0);
        t.dealerHand[0] = 18;
        t.dealerHand[1] = 3;
        t.dealerHand[2] = 4;
        t.dealerHand[3] = 5;
        g.flow.mode = Settlement;
        g.resolve();
        EXPECT_EQ(g.ctl.imgResult(0).Picture, g.engine.tempFolder + c.picture) << c.total;
        EXPECT_TRUE(g.ctl.imgResult(0).Visible) << c.total;
        EXPECT_EQ(g.flow.lastPrompt, c.speech) << c.total;
        EXPECT_EQ(g.table.chips[1], c.chips) << c.total;
        // resolve leaves the mode at Settlement, and only a tick moves it on.
        EXPECT_EQ(g.flow.mode, Settlement) << c.total;
        EXPECT_TRUE(g.ctl.lblOptMenu(3).Visible) << "the Continue key";
    }
}

class SummaryTest : public RoundTest {};

TEST_F(SummaryTest, TheSpokenSummaryNamesEachHandAndThePool) {
    h->waitForPlayer();
    Blackjack& g = game();
    g.table.playerMode = SinglePlayer;
    g.table.soloHand = false;
    g.table.chips[1] = 100;
    // Here the bets at 0 and 2 pair with hands 1 and 3, read out as Hand 1 and Hand 3. One wins 10
    // and one loses 10, so 100 chips stay 100.
    g.table.bet = {10, 0, 10, 0, 0};
    g.table.hands[1][0] = 20;
    g.table.hands[3][0] = 16;
    g.table.dealerHand = {18, 1, 2, 3};
    g.flow.mode = Settlement;
    mark = h->transcript.size();
    h->tick();
    EXPECT_EQ(g.flow.mode, RoundOver);
    EXPECT_EQ(g.flow.lastPrompt, "\tHand 1\tyou won\tHand 3\tyou lost\tyou now have 100 chips");
    h->waitForPlayer();
    EXPECT_EQ(heard(), (Phrases{"Hand 1", "you won", "Hand 3", "you lost", "you now have 100 chips",
                                "Press the enter key for the next hand."}));
    // Only the first phrase is spoken synchronously, and the rest are heard after waiting.
    EXPECT_EQ(h->transcript.texts("say-sync", mark), Phrases{"Hand 1"});
    EXPECT_TRUE(g.ctl.imgKey(4).Visible);
    EXPECT_EQ(g.ctl.lblOptMenu(3).Caption(), "Continue");
    EXPECT_EQ(g.ctl.lblAmt(0).Caption(), "100 chips");
    // Space repeats the summary, not the instruction after it.
    mark = h->transcript.size();
    h->key(vk::Space);
    h->waitForPlayer();
    EXPECT_EQ(heard().back(), "you now have 100 chips");
    // Enter opens the next betting round.
    h->key(vk::Enter);
    EXPECT_EQ(g.flow.mode, Betting);
}

TEST_F(SummaryTest, PlayersHearTheirResultsAndSpaceReportsTheirChips) {
    h->waitForPlayer();
    Blackjack& g = game();
    g.table.playerMode = MultiPlayer;
    // Seats count from 0 but are named from 1: player 1 goes from 50 to 60 by winning 10, and
    // player 3 goes from 30 to 20 by losing 10.
    g.table.chips = {50, 100, 30, 100};
    g.table.bet = {10, 0, 10, 0, 0};
    g.table.hands[1][0] = 20;
    g.table.hands[3][0] = 16;
    g.table.dealerHand = {18, 1, 2, 3};
    g.flow.mode = Settlement;
    h->tick();
    EXPECT_EQ(g.flow.lastPrompt,
              "\tplayer 1\tyou won\tyou have 60 chips\tplayer 3\tyou lost\tyou have 20 chips");
    EXPECT_EQ(g.ctl.lblAmt(0).Caption(), "60");
    // Player 2 placed no bet, so no amount is shown for that seat.
    EXPECT_FALSE(g.ctl.lblAmt(1).Visible);
    h->waitForPlayer();
    mark = h->transcript.size();
    h->key(vk::Space);
    h->waitForPlayer();
    EXPECT_EQ(heard(), (Phrases{"p1", "you have 60 chips", "p3", "you have 20 chips"}));
}

TEST_F(SummaryTest, TheGameEndsWhenTheChipsRunOut) {
    struct GameOver {
        const char* name;
        int mode;
        BySeat<int> chips;
        ByHand<int> bets;
        int modeAfter;
        const char* spoken;
    } cases[] = {
        {"one player down to 1 chip",
         SinglePlayer,
         {11, 0, 0, 0},
         {10, 0, 0, 0, 0},
         OpeningScreen,
         "You lost all your chips, so your game is over"},
        {"every player out",
         MultiPlayer,
         {10, 11, 0, 1},
         {10, 10, 0, 0, 0},
         OpeningScreen,
         "Everyone lost all their chips, so that's the end of the game."},
        // Players who sat the round out still hold chips: the game goes on.
        {"the only player betting is out",
         MultiPlayer,
         {10, 100, 100, 100},
         {10, 0, 0, 0, 0},
         RoundOver,
         nullptr},
    };
    for (const auto& c : cases) {
        h->waitForPlayer();
        Blackjack& g = game();
        g.table.playerMode = c.mode;
        g.table.soloHand = false;
        g.table.chips = c.chips;
        g.table.bet = c.bets;
        // Every hand totals 15 against the dealer's 18, so every bet is lost.
        for (int i = 1; i <= 4; ++i) g.table.hands[i][0] = 15;
        g.table.dealerHand = {18, 1, 2, 3};
        g.flow.mode = Settlement;
        mark = h->transcript.size();
        h->tick();
        EXPECT_EQ(g.flow.mode, c.modeAfter) << c.name;
        // A player left with 1 chip counts as out, as the first two cases expect. In the third
        // case other seats still hold chips, so the loss only appears in the summary.
        if (c.spoken != nullptr) {
            EXPECT_EQ(h->transcript.texts("say-sync", mark), Phrases{c.spoken}) << c.name;
            h->waitForPlayer();
            EXPECT_EQ(heard().back(),
                      "Press function key F 9 to start a new game, or function key F 1 for help.")
                << c.name;
        } else {
            EXPECT_NE(g.flow.lastPrompt.find("You lost all your chips, so your game is over"),
                      std::string::npos)
                << c.name;
        }
    }
}

}  // namespace
