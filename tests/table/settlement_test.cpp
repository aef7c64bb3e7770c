/*
 * Checks settleHands, which pays each hand against the dealer, moves chips, counts wins, losses
 * and draws and decides whether the game ends. settle builds a one-player solo table from a Case
 * (seat 1's total and two card slots, the dealer's total and two or three card slots, and the
 * flags) and settles it once. The first test then compares seat 1's pool, the hand's pool change,
 * phrase, tally and outcome. Later tests set up TableState by hand for insurance rounding, the
 * dealer's ace and king, values held at their limits, seats out of chips and several hands sharing
 * one pool.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "table/settlement.h"

namespace {

// One hand of a one-player game (played alone) settled against the dealer.
struct Case {
    const char* name;
    int chips;
    int bet;
    // The player's total, stored in hands[1][0]; the surrender case uses 0 here and expects no
    // chips to move and no tally.
    int total;
    // The dealer's total, stored in dealerHand[0]; with only two cards, a 21 or a soft 11 is
    // treated as the dealer's blackjack in these cases.
    int dealer;
    bool dealerSoft = false;
    // Puts a third card in dealerHand[3]; without it the dealer holds two cards, which the
    // dealer-blackjack and soft 7 cases rely on.
    bool dealerThreeCards = false;
    bool blackjack = false;
    bool doubled = false;
    bool insured = false;
    bool split = false;
    // Total of the first split half, kept in splitFirstHalf[1][0]; when split is set, total is the
    // second half.
    int firstHalf = 0;
    // Seat 1's pool expected after settling; the hand's poolChange is expected to be chipsAfter
    // minus chips.
    int chipsAfter = 0;
    const char* phrase = "";
    // Laid out like tallyOf's result, so index 0 stays 0; the split cases expect no tally except
    // against the dealer's blackjack, where one loss is counted.
    std::array<int, 4> tally{};  // wins, losses, draws added
    // An image name; pictured turns it into the expected Outcome.
    const char* picture = "";
};

// settleHands changes the table it is given, so the table is kept next to the result for the chip
// and tally checks.
struct Settled {
    TableState table;
    RoundSettlement round;
};

// `counted` is every tally of the hand before the round.
Settled settle(const Case& c, int counted = 0) {
    Settled out;
    TableState& t = out.table;
    t.playerMode = SinglePlayer;
    t.soloHand = true;
    t.chips = {c.chips, 100, 100, 100};
    t.bet = {c.bet, 0, 0, 0, 0};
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
    // Slot 5 is the dealer's (kDealer), since isSoft and isBlackjack reach past the four seats.
    t.isSoft[5] = c.dealerSoft;
    // Cleared so that any dealer blackjack seen after settling was set by settleHands itself.
    t.isBlackjack[5] = false;
    t.tally = {};
    // Seat 1's wins, losses and draws all start at counted, so the limit test can begin them at
    // INT32_MAX.
    t.tally[1] = {counted, counted, counted};
    out.round = settleHands(t);
    return out;
}

// Anything but the tick and cross images, the empty default included, means a draw.
Outcome pictured(const std::string& picture) {
    if (picture == "tick.gif") return Outcome::Win;
    if (picture == "cross.gif") return Outcome::Loss;
    return Outcome::Draw;
}

// A leading 0 lines the counts up with Case::tally, whose slots run from index 1 like the tally
// arrays.
std::array<int, 4> tallyOf(const TableState& t) {
    return {0, t.tally[1][Wins], t.tally[1][Losses], t.tally[1][Draws]};
}

TEST(Settlement, EveryCaseOfAHandAgainstTheDealer) {
    // Worked payouts: a 10 blackjack pays 15 (115); a 5 blackjack pays 7.5, and both 107.5 and
    // 108.5 come out 108, so the half chip rounds to an even pool. An insured 18 against the
    // dealer's blackjack loses 10 and wins 10 back, staying at 100; the insured blackjack draw
    // keeps that 10 (110); insurance lost beside a won hand gives 100 + 10 - 5 = 105. A doubled or
    // split hand against the dealer's blackjack loses 20.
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
         .phrase = "The dealer has blackjack, and so do you, so it's a draw"
                   "\tplus, you won your insurance bet",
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
    // Split halves each carry the bet, doubled when doubled is set: 21 and 19 against 18 gain 20,
    // and a lost and a drawn half at a doubled 10 lose 20. A bust half loses even when the dealer
    // busts.
    for (const Case& c : cases) {
        const Settled s = settle(c);
        const HandSettlement& hand = s.round.hands[1];
        // Every case has a bet, so its hand must be marked settled.
        EXPECT_TRUE(hand.settled) << c.name;
        EXPECT_EQ(s.table.chips[1], c.chipsAfter) << c.name;
        // poolChange is the net move of the pool: 0 for the surrender and for split halves that
        // cancel out.
        EXPECT_EQ(hand.poolChange, c.chipsAfter - c.chips) << c.name;
        EXPECT_EQ(hand.phrase, c.phrase) << c.name;
        EXPECT_EQ(tallyOf(s.table), c.tally) << c.name;
        EXPECT_EQ(hand.outcome, pictured(c.picture)) << c.name;
        // Every pool stays at 80 or more, so no case ends the game.
        EXPECT_EQ(s.round.end, GameEnd::None) << c.name;
    }
}

TEST(Settlement, InsuranceChargesHalfTheBetRoundedToEven) {
    // Half of 7 is 3.5, charged as 4; half of 5 is 2.5, charged as 2: the half bet rounds to an
    // even number. 18 against 18 is a draw, so the charge is the only change to the pool.
    for (auto [bet, charge] : {std::pair{7, 4}, std::pair{5, 2}}) {
        Case c{.name = "odd",
               .chips = 100,
               .bet = bet,
               .total = 18,
               .dealer = 18,
               .dealerThreeCards = true,
               .insured = true};
        EXPECT_EQ(settle(c).table.chips[1], 100 - charge) << bet;
    }
}

TEST(Settlement, TheDealersAceAndKingAtTheInsuranceCheckIsABlackjack) {
    Case c{.name = "ace and king",
           .chips = 100,
           .bet = 10,
           .total = 20,
           .dealer = 11,
           .dealerSoft = true};
    // A two-card soft 11 is an ace and a ten: settling turns it into 21 and marks the dealer's
    // blackjack, and the uninsured 20 loses its 10.
    const Settled s = settle(c);
    EXPECT_TRUE(s.table.isBlackjack[kDealer]);
    EXPECT_EQ(s.table.dealerHand[0], 21);
    EXPECT_EQ(s.table.chips[1], 90);
}

// A saved game may bring counts at the largest 32-bit number and a pool at
// the most chips a saved game holds; settling keeps both there.
TEST(Settlement, CountsAndPoolsAtTheirLimitsStayThere) {
    // The most chips a pool may hold; a gain that would pass it stops there.
    constexpr int kMost = 1000000000;
    // Each winning case would overshoot: the blackjack gains 15 on kMost - 10, the insured
    // blackjack draw gains its insurance, and the doubled split wins 200 on each half from kMost -
    // 100. Loss and draw check that settling from the cap still moves normally.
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
    // A count already at INT32_MAX stays there when a win, loss or draw is added.
    const std::array<int, 4> counted{0, INT32_MAX, INT32_MAX, INT32_MAX};
    for (const Case& c : cases) {
        const Settled s = settle(c, INT32_MAX);
        EXPECT_EQ(s.table.chips[1], c.chipsAfter) << c.name;
        EXPECT_EQ(tallyOf(s.table), counted) << c.name;
    }
}

// Who is out of chips after the round, and whether the game ends with it.
TEST(Settlement, SeatsOutOfChipsAndTheEndOfTheGame) {
    // outPhrase marks the seats expected to get the game-over phrase. In these cases a seat left
    // with 0 or 1 chip gets it and one with 2 or 3 does not, with or without a bet. One player
    // ending on one chip ends the game; with several, the game ends only when every seat is out.
    const struct {
        const char* name;
        PlayerMode mode;
        BySeat<int> chips;
        BySeat<int> bets;
        GameEnd end;
        BySeat<bool> outPhrase;
    } cases[] = {
        {"one player keeps two chips",
         SinglePlayer,
         {12, 0, 0, 0},
         {10, 0, 0, 0},
         GameEnd::None,
         {}},
        {"one player left with one chip",
         SinglePlayer,
         {11, 0, 0, 0},
         {10, 0, 0, 0},
         GameEnd::PlayerOutOfChips,
         {}},
        {"a seat loses its last chips, others play on",
         MultiPlayer,
         {10, 50, 0, 3},
         {10, 10, 0, 0},
         GameEnd::None,
         {true, false, true, false}},
        {"every seat out",
         MultiPlayer,
         {10, 1, 0, 0},
         {10, 0, 0, 0},
         GameEnd::EveryoneOutOfChips,
         {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableState t;
        t.playerMode = c.mode;
        // Every hand with a bet loses: 17 against the dealer's 18.
        for (int h = 1; h <= 4; ++h) {
            t.chips[h] = c.chips[h];
            t.bet[h] = c.bets[h];
            t.hands[h][0] = 17;
        }
        // A third dealer card makes the 18 an ordinary total, so each bet simply loses.
        t.dealerHand[0] = 18;
        t.dealerHand[3] = 5;
        const RoundSettlement round = settleHands(t);
        EXPECT_EQ(round.end, c.end);
        for (int h = 1; h <= 4; ++h) {
            EXPECT_EQ(round.hands[h].phrase == "You lost all your chips, so your game is over",
                      c.outPhrase[h])
                << h;
            // Only seats with a bet are settled, yet a seat without one may still get the out
            // phrase.
            EXPECT_EQ(round.hands[h].settled, c.bets[h] > 0) << h;
        }
    }
}

// One player's hands all settle into the one pool, each change told apart.
TEST(Settlement, OnePlayersHandsShareThePool) {
    // With one player, every hand's result lands in chips[1] while the tallies stay per hand: +10,
    // -20 and 0 take 100 to 90, and hand 3, without a bet, is not settled.
    TableState t;
    t.playerMode = SinglePlayer;
    t.chips[1] = 100;
    t.bet = {10, 20, 0, 5, 0};
    t.hands[1][0] = 20;
    t.hands[2][0] = 17;
    t.hands[4][0] = 18;
    t.dealerHand[0] = 18;
    t.dealerHand[3] = 5;
    const RoundSettlement round = settleHands(t);
    EXPECT_EQ(round.hands[1].poolChange, 10);
    EXPECT_EQ(round.hands[2].poolChange, -20);
    EXPECT_FALSE(round.hands[3].settled);
    EXPECT_EQ(round.hands[4].poolChange, 0);
    EXPECT_EQ(t.chips[1], 90);
    EXPECT_EQ(t.tally[1][Wins], 1);
    EXPECT_EQ(t.tally[2][Losses], 1);
    EXPECT_EQ(t.tally[4][Draws], 1);
}

}  // namespace
