#include <gtest/gtest.h>

#include <cstdint>

#include "round_fixture.h"

namespace {

using Phrases = std::vector<std::string>;

// One hand of a one-player game (played alone) settled against the dealer.
struct Case {
    const char* name;
    int chips;
    int bet;
    int total;
    int dealer;
    bool dealerSoft = false;
    bool dealerThreeCards = false;
    bool blackjack = false;
    bool doubled = false;
    bool insured = false;
    bool split = false;
    int firstHalf = 0;
    int chipsAfter = 0;
    const char* phrase = "";
    std::array<int, 4> tally{};  // wins, losses, draws added
    const char* picture = "";
};

class SettlementTest : public GameTest {
protected:
    // `counted` is every tally of the hand before the round.
    void settle(const Case& c, int counted = 0) {
        h->waitForPlayer();
        Blackjack& g = game();
        TableState& t = g.table;
        t.playerMode = SinglePlayer;
        t.soloHand = true;
        t.chips = {0, c.chips, 100, 100, 100};
        t.bet = {0, c.bet, 0, 0, 0, 0};
        t.hands[1].fill(0);
        t.hands[1][0] = c.total;
        t.hands[1][1] = 1;
        t.hands[1][2] = 2;
        t.isBlackjack = {};
        t.isBlackjack[1] = c.blackjack;
        t.isDoubled = {};
        t.isDoubled[1] = c.doubled;
        t.insured = {};
        t.insured[1] = c.insured;
        t.isSplit = {};
        t.isSplit[1] = c.split;
        t.splitFirstHalf[1].fill(0);
        t.splitFirstHalf[1][0] = c.firstHalf;
        t.dealerHand.fill(0);
        t.dealerHand[0] = c.dealer;
        t.dealerHand[1] = 3;
        t.dealerHand[2] = 4;
        t.dealerHand[3] = c.dealerThreeCards ? 5 : 0;
        t.isSoft[5] = c.dealerSoft;
        t.isBlackjack[5] = false;
        t.tally = {};
        t.tally[1] = {0, counted, counted, counted};
        g.flow.mode = Settlement;
        g.resolve();
    }
};

TEST_F(SettlementTest, EveryCaseOfAHandAgainstTheDealer) {
    const Case cases[] = {
        {.name = "blackjack pays 3 to 2",
         .chips = 100,
         .bet = 10,
         .total = 21,
         .dealer = 19,
         .blackjack = true,
         .chipsAfter = 115,
         .phrase = "Your Blackjack pays 3 to 2",
         .tally = {0, 1, 0, 0},
         .picture = "tick.gif"},
        {.name = "a half chip goes to the even pool (107.5)",
         .chips = 100,
         .bet = 5,
         .total = 21,
         .dealer = 19,
         .blackjack = true,
         .chipsAfter = 108,
         .phrase = "Your Blackjack pays 3 to 2",
         .tally = {0, 1, 0, 0},
         .picture = "tick.gif"},
        {.name = "a half chip goes to the even pool (108.5)",
         .chips = 101,
         .bet = 5,
         .total = 21,
         .dealer = 19,
         .blackjack = true,
         .chipsAfter = 108,
         .phrase = "Your Blackjack pays 3 to 2",
         .tally = {0, 1, 0, 0},
         .picture = "tick.gif"},
        {.name = "insurance protects the bet",
         .chips = 100,
         .bet = 10,
         .total = 18,
         .dealer = 21,
         .insured = true,
         .chipsAfter = 100,
         .phrase = "You took insurance, so you protected your bet",
         .tally = {0, 0, 1, 0},
         .picture = "cross.gif"},
        {.name = "insurance lost, hand won",
         .chips = 100,
         .bet = 10,
         .total = 20,
         .dealer = 18,
         .dealerThreeCards = true,
         .insured = true,
         .chipsAfter = 105,
         .phrase = "you won",
         .tally = {0, 1, 0, 0},
         .picture = "tick.gif"},
        {.name = "blackjack against blackjack, insured",
         .chips = 100,
         .bet = 10,
         .total = 21,
         .dealer = 11,
         .dealerSoft = true,
         .blackjack = true,
         .insured = true,
         .chipsAfter = 110,
         .phrase = "The dealer has blackjack, and so do you, so it's a draw",
         .tally = {0, 0, 0, 1},
         .picture = "draw.gif"},
        {.name = "a doubled hand against the dealer's blackjack",
         .chips = 100,
         .bet = 10,
         .total = 20,
         .dealer = 21,
         .doubled = true,
         .chipsAfter = 80,
         .phrase = "you lost",
         .tally = {0, 0, 1, 0},
         .picture = "cross.gif"},
        {.name = "a split hand against the dealer's blackjack",
         .chips = 100,
         .bet = 10,
         .total = 20,
         .dealer = 21,
         .split = true,
         .firstHalf = 19,
         .chipsAfter = 80,
         .phrase = "You lost both splits",
         .tally = {0, 0, 1, 0},
         .picture = "cross.gif"},
        {.name = "split 20 and 17 against 18",
         .chips = 100,
         .bet = 10,
         .total = 17,
         .dealer = 18,
         .dealerThreeCards = true,
         .split = true,
         .firstHalf = 20,
         .chipsAfter = 100,
         .phrase = "You won one split and lost one split",
         .picture = "draw.gif"},
        {.name = "split 22 and 19 against a bust dealer",
         .chips = 100,
         .bet = 10,
         .total = 19,
         .dealer = 24,
         .dealerThreeCards = true,
         .split = true,
         .firstHalf = 22,
         .chipsAfter = 100,
         .phrase = "You won one split and lost one split",
         .picture = "draw.gif"},
        {.name = "split won both",
         .chips = 100,
         .bet = 10,
         .total = 21,
         .dealer = 18,
         .dealerThreeCards = true,
         .split = true,
         .firstHalf = 19,
         .chipsAfter = 120,
         .phrase = "You won both splits",
         .picture = "tick.gif"},
        {.name = "split drew both",
         .chips = 100,
         .bet = 10,
         .total = 20,
         .dealer = 20,
         .dealerThreeCards = true,
         .split = true,
         .firstHalf = 20,
         .chipsAfter = 100,
         .phrase = "You drew both splits",
         .picture = "draw.gif"},
        {.name = "split won one and drew one",
         .chips = 100,
         .bet = 10,
         .total = 18,
         .dealer = 18,
         .dealerThreeCards = true,
         .split = true,
         .firstHalf = 19,
         .chipsAfter = 110,
         .phrase = "You won one split and drew one split",
         .picture = "tick.gif"},
        {.name = "split lost one and drew one, doubled stake each",
         .chips = 100,
         .bet = 10,
         .total = 18,
         .dealer = 18,
         .dealerThreeCards = true,
         .doubled = true,
         .split = true,
         .firstHalf = 17,
         .chipsAfter = 80,
         .phrase = "You lost one split and drew one split",
         .picture = "cross.gif"},
        {.name = "surrendered",
         .chips = 95,
         .bet = 10,
         .total = 0,
         .dealer = 18,
         .dealerThreeCards = true,
         .chipsAfter = 95,
         .phrase = "You surrendered ",
         .picture = "cross.gif"},
        {.name = "bust loses even to a bust dealer",
         .chips = 100,
         .bet = 10,
         .total = 23,
         .dealer = 25,
         .dealerThreeCards = true,
         .chipsAfter = 90,
         .phrase = "you lost",
         .tally = {0, 0, 1, 0},
         .picture = "cross.gif"},
        {.name = "dealer bust",
         .chips = 100,
         .bet = 10,
         .total = 15,
         .dealer = 22,
         .dealerThreeCards = true,
         .chipsAfter = 110,
         .phrase = "you won",
         .tally = {0, 1, 0, 0},
         .picture = "tick.gif"},
        {.name = "a doubled win",
         .chips = 100,
         .bet = 10,
         .total = 19,
         .dealer = 18,
         .dealerThreeCards = true,
         .doubled = true,
         .chipsAfter = 120,
         .phrase = "you won",
         .tally = {0, 1, 0, 0},
         .picture = "tick.gif"},
        {.name = "a draw",
         .chips = 100,
         .bet = 10,
         .total = 18,
         .dealer = 18,
         .dealerThreeCards = true,
         .chipsAfter = 100,
         .phrase = "it's a draw",
         .tally = {0, 0, 0, 1},
         .picture = "draw.gif"},
        {.name = "lower",
         .chips = 100,
         .bet = 10,
         .total = 17,
         .dealer = 18,
         .dealerThreeCards = true,
         .chipsAfter = 90,
         .phrase = "you lost",
         .tally = {0, 0, 1, 0},
         .picture = "cross.gif"},
        {.name = "a dealer's soft 7 that never drew counts 17",
         .chips = 100,
         .bet = 10,
         .total = 18,
         .dealer = 7,
         .dealerSoft = true,
         .chipsAfter = 110,
         .phrase = "you won",
         .tally = {0, 1, 0, 0},
         .picture = "tick.gif"},
    };
    for (const Case& c : cases) {
        settle(c);
        const Blackjack& g = game();
        EXPECT_EQ(g.table.chips[1], c.chipsAfter) << c.name;
        EXPECT_EQ(g.flow.lastPrompt.substr(0, g.flow.lastPrompt.find('\t')), c.phrase) << c.name;
        EXPECT_EQ(g.table.tally[1], c.tally) << c.name;
        EXPECT_EQ(g.ctl.imgResult(0).Picture, g.engine.tempFolder + c.picture) << c.name;
        EXPECT_EQ(g.flow.mode, Settlement) << c.name;
    }
}

TEST_F(SettlementTest, InsuranceChargesHalfTheBetRoundedToEven) {
    for (auto [bet, charge] : {std::pair{7, 4}, std::pair{5, 2}}) {
        Case c{.name = "odd",
               .chips = 100,
               .bet = bet,
               .total = 18,
               .dealer = 18,
               .dealerThreeCards = true,
               .insured = true};
        settle(c);
        EXPECT_EQ(game().table.chips[1], 100 - charge) << bet;
    }
}

TEST_F(SettlementTest, TheDealersAceAndKingAtTheInsuranceCheckIsABlackjack) {
    Case c{.name = "ace and king",
           .chips = 100,
           .bet = 10,
           .total = 20,
           .dealer = 11,
           .dealerSoft = true};
    settle(c);
    EXPECT_TRUE(game().table.isBlackjack[5]);
    EXPECT_EQ(game().table.dealerHand[0], 21);
    EXPECT_EQ(game().table.chips[1], 90);
}

// A saved game may bring counts at the largest 32-bit number and a pool at
// the most chips a saved game holds; settling keeps both there.
TEST_F(SettlementTest, CountsAndPoolsAtTheirLimitsStayThere) {
    constexpr int kMost = 1000000000;
    const Case cases[] = {
        {.name = "win", .chips = kMost, .bet = 10, .total = 20, .dealer = 18, .chipsAfter = kMost},
        {.name = "blackjack",
         .chips = kMost - 10,
         .bet = 10,
         .total = 21,
         .dealer = 18,
         .blackjack = true,
         .chipsAfter = kMost},
        {.name = "insured blackjack against the dealer's",
         .chips = kMost,
         .bet = 100,
         .total = 21,
         .dealer = 11,
         .dealerSoft = true,
         .blackjack = true,
         .insured = true,
         .chipsAfter = kMost},
        {.name = "split, both won",
         .chips = kMost - 100,
         .bet = 100,
         .total = 20,
         .dealer = 22,
         .dealerThreeCards = true,
         .doubled = true,
         .split = true,
         .firstHalf = 19,
         .chipsAfter = kMost},
        {.name = "loss",
         .chips = kMost,
         .bet = 10,
         .total = 17,
         .dealer = 18,
         .chipsAfter = kMost - 10},
        {.name = "draw", .chips = kMost, .bet = 10, .total = 18, .dealer = 18, .chipsAfter = kMost},
    };
    const std::array<int, 4> counted{0, INT32_MAX, INT32_MAX, INT32_MAX};
    for (const Case& c : cases) {
        settle(c, INT32_MAX);
        EXPECT_EQ(game().table.chips[1], c.chipsAfter) << c.name;
        EXPECT_EQ(game().table.tally[1], counted) << c.name;
    }
}

class SummaryTest : public RoundTest {};

TEST_F(SummaryTest, TheSpokenSummaryNamesEachHandAndThePool) {
    h->waitForPlayer();
    Blackjack& g = game();
    g.table.playerMode = SinglePlayer;
    g.table.soloHand = false;
    g.table.chips[1] = 100;
    g.table.bet = {0, 10, 0, 10, 0, 0};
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
    g.table.chips = {0, 50, 100, 30, 100};
    g.table.bet = {0, 10, 0, 10, 0, 0};
    g.table.hands[1][0] = 20;
    g.table.hands[3][0] = 16;
    g.table.dealerHand = {18, 1, 2, 3};
    g.flow.mode = Settlement;
    h->tick();
    EXPECT_EQ(g.flow.lastPrompt,
              "\tplayer 1\tyou won\tyou have 60 chips\tplayer 3\tyou lost\tyou have 20 chips");
    EXPECT_EQ(g.ctl.lblAmt(0).Caption(), "60");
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
        std::array<int, 5> chips;
        std::array<int, 6> bets;
        int modeAfter;
        const char* spoken;
    } cases[] = {
        {"one player down to 1 chip",
         SinglePlayer,
         {0, 11, 0, 0, 0},
         {0, 10, 0, 0, 0, 0},
         OpeningScreen,
         "You lost all your chips, so your game is over"},
        {"every player out",
         MultiPlayer,
         {0, 10, 11, 0, 1},
         {0, 10, 10, 0, 0, 0},
         OpeningScreen,
         "Everyone lost all their chips, so that's the end of the game."},
        // Players who sat the round out still hold chips: the game goes on.
        {"the only player betting is out",
         MultiPlayer,
         {0, 10, 100, 100, 100},
         {0, 10, 0, 0, 0, 0},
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
        for (int i = 1; i <= 4; ++i) g.table.hands[static_cast<size_t>(i)][0] = 15;
        g.table.dealerHand = {18, 1, 2, 3};
        g.flow.mode = Settlement;
        mark = h->transcript.size();
        h->tick();
        EXPECT_EQ(g.flow.mode, c.modeAfter) << c.name;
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
