/*
 * Tests the per-hand rules in table/hand_rules.h against a TableState whose shoe tableWith
 * preloads. It covers drawing and scoring cards, the two-card opening deal for seats and dealer,
 * and the dealer's second card in the European game. It also covers the choices a hand is offered,
 * splitting, surrendering and finding the next seat with a bet. A hand row keeps its total in slot
 * 0 and, after it, the shoe slot of each card drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/hand_rules.h"

namespace {

// A table whose shoe starts with the given cards, in slots 1 onwards.
TableState tableWith(const std::vector<std::string>& cards) {
    TableState t;
    // Slot 0 stays empty and the position is reset to 0, so card i of the list sits at shoe slot
    // i.
    for (size_t i = 0; i < cards.size(); ++i) t.shoe[i + 1] = cards[i];
    t.shoePosition = 0;
    return t;
}

TEST(HandRules, ADrawnCardAddsItsValueAndAnAceIsSoftUntilThePastEleven) {
    const struct {
        std::vector<std::string> cards;
        int total;
        bool soft;
    } cases[] = {
        {{"As"}, 1, true},
        {{"As", "9h"}, 10, true},
        {{"As", "Kh"}, 11, true},
        {{"As", "Kh", "5c"}, 16, false},
        {{"7s", "As", "4d"}, 12, false},
        {{"2s", "3h"}, 5, false},
    };
    for (const auto& c : cases) {
        TableState t = tableWith(c.cards);
        // An ace counts 1 and the hand stays soft while the total is 11 or less. Ace and king is
        // soft 11, a five more makes hard 16, and 7, ace, 4 makes hard 12.
        for (int i = 1; i <= static_cast<int>(c.cards.size()); ++i) addDrawnCard(t, 2, i);
        EXPECT_EQ(t.hands[2][0], c.total) << c.cards.front();
        EXPECT_EQ(t.isSoft[2], c.soft) << c.cards.front();
        EXPECT_EQ(cardCount(t.hands[2]), static_cast<int>(c.cards.size()));
    }
}

TEST(HandRules, TheOpeningDealMakesTheTwoCardTotal) {
    const struct {
        const char* name;
        int hand;
        bool european;
        const char* first;
        const char* second;
        int total;
        bool soft;
        bool blackjack;
        int holeSlot;
        int position;
    } cases[] = {
        {"a seat's blackjack", 1, true, "As", "Qd", 11, true, true, 2, 2},
        {"a seat's pair of aces", 3, false, "As", "Ad", 2, true, false, 2, 2},
        {"a seat's hard total", 4, true, "9s", "8d", 17, false, false, 2, 2},
        {"the dealer's hole card at home", kDealer, false, "Ac", "Kd", 11, true, true, 2, 2},
        // In Europe the dealer's second card goes back to the shoe.
        {"the dealer in Europe", kDealer, true, "Ac", "Kd", 1, false, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableState t = tableWith({c.first, c.second});
        t.european = c.european;
        // Both flags are preset true, so the hard-total cases show they are worked out from the
        // cards rather than left as they were.
        t.isSoft[c.hand] = true;
        t.isBlackjack[c.hand] = true;
        // The position starts at 2 as if both cards were taken. The European dealer ends at 1 with
        // slot 2 empty, and only the first card is counted, 1 and not soft.
        t.shoePosition = 2;
        placeOpeningCard(t, c.hand, 1, false);
        placeOpeningCard(t, c.hand, 2, true);
        const HandRow& row = handRow(t, c.hand);
        EXPECT_EQ(row[1], 1);
        EXPECT_EQ(row[2], c.holeSlot);
        EXPECT_EQ(row[0], c.total);
        EXPECT_EQ(t.isSoft[c.hand], c.soft);
        EXPECT_EQ(t.isBlackjack[c.hand], c.blackjack);
        EXPECT_EQ(t.shoePosition, c.position);
    }
}

TEST(HandRules, TheDealersSecondCardAtTheTurn) {
    // Europe: the card dealt now; an ace as the second card makes it soft.
    TableState t = tableWith({"Kc", "As"});
    t.european = true;
    t.dealerHand[1] = 1;
    // The first card sits in slot 1, so the second is taken from shoe slot 2. King and ace make 10
    // + 1 = 11, which counts as a blackjack.
    completeDealerHand(t, 2);
    EXPECT_EQ(t.dealerHand[2], 2);
    EXPECT_EQ(t.dealerHand[0], 11);
    EXPECT_TRUE(t.isSoft[kDealer]);
    EXPECT_TRUE(t.isBlackjack[kDealer]);

    // Elsewhere the hole card is already in the row and nothing is taken.
    TableState home = tableWith({"9c", "7s"});
    home.european = false;
    placeOpeningCard(home, kDealer, 1, false);
    placeOpeningCard(home, kDealer, 2, true);
    // 0 is passed here; the 16 comes from the two placed cards, 9 + 7.
    completeDealerHand(home, 0);
    EXPECT_EQ(home.dealerHand[0], 16);
    EXPECT_FALSE(home.isBlackjack[kDealer]);
}

TEST(HandRules, TheChoicesOfferedToAHand) {
    const struct {
        const char* name;
        std::vector<std::string> cards;
        bool split;
        int last;
    } cases[] = {
        {"two cards", {"9s", "7d"}, false, 3},
        {"a pair", {"8s", "8d"}, false, 4},
        {"ten and king are one value", {"10s", "Kd"}, false, 4},
        {"three cards", {"2s", "2d", "5c"}, false, 1},
        {"a split half", {"8s", "3d"}, true, 1},
    };
    for (const auto& c : cases) {
        TableState t = tableWith(c.cards);
        for (int i = 1; i <= static_cast<int>(c.cards.size()); ++i) addDrawnCard(t, 1, i);
        t.isSplit[1] = c.split;
        // The number is the last choice offered. Two cards give 3, and two of one value give 4,
        // with ten and king counting as one value. A third card or a split half drops it to 1.
        EXPECT_EQ(lastChoiceOffered(t, 1), c.last) << c.name;
    }
}

TEST(HandRules, ASplitPairIsPlayedHalfByHalf) {
    TableState t = tableWith({"As", "Ad", "9c", "Kh"});
    addDrawnCard(t, 2, 1);
    addDrawnCard(t, 2, 2);
    // The first ace stays with total 1, soft, and the hand's slot 2 is cleared. The second ace
    // moves to splitSecondHalf, whose slot 1 holds shoe slot 2 and whose total is 1.
    splitPair(t, 2);
    EXPECT_TRUE(t.isSplit[2]);
    EXPECT_EQ(t.hands[2][0], 1);
    EXPECT_EQ(t.hands[2][2], 0);
    EXPECT_TRUE(t.isSoft[2]);
    EXPECT_EQ(t.splitSecondHalf[2][1], 2);
    EXPECT_EQ(t.splitSecondHalf[2][0], 1);

    addDrawnCard(t, 2, 3);  // first half: ace and nine, soft 20
    // countAceHigh turns ace 1 + nine 9 = soft 10 into 20.
    countAceHigh(t, 2);
    EXPECT_EQ(t.hands[2][0], 20);
    // Returns true while a second half is waiting. It saves 20 as the first half's total and
    // reloads the hand from the second half: slot 1 holds shoe slot 2, and the total is the ace's
    // 1, soft.
    ASSERT_TRUE(playSecondHalf(t, 2));
    EXPECT_EQ(t.splitFirstHalf[2][0], 20);
    EXPECT_EQ(t.hands[2][1], 2);
    EXPECT_EQ(t.hands[2][0], 1);
    EXPECT_TRUE(t.isSoft[2]);

    addDrawnCard(t, 2, 4);
    EXPECT_FALSE(playSecondHalf(t, 2)) << "the second half is the last";
    TableState unsplit;
    EXPECT_FALSE(playSecondHalf(unsplit, 1)) << "an unsplit hand has none";
}

TEST(HandRules, SurrenderKeepsHalfTheBetRoundedToEven) {
    const struct {
        PlayerMode mode;
        int chips;
        int bet;
        int after;
    } cases[] = {
        {SinglePlayer, 100, 10, 95},
        {SinglePlayer, 5, 5, 2},    // 2.5 goes to 2
        {MultiPlayer, 7, 5, 4},     // 4.5 goes to 4
        {MultiPlayer, 100, 7, 96},  // 96.5 goes to 96
    };
    // Half the bet comes off the chips and the result is rounded half to even. That gives 100 - 5
    // = 95, 5 - 2.5 = 2.5 → 2, 7 - 2.5 = 4.5 → 4 and 100 - 3.5 = 96.5 → 96.
    for (const auto& c : cases) {
        TableState t;
        t.playerMode = c.mode;
        // In single-player mode the chips come off seat 1's stack even though hand 3 surrenders;
        // in multi-player mode they come off seat 3's own.
        const int seat = c.mode == SinglePlayer ? 1 : 3;
        t.chips[seat] = c.chips;
        t.bet[3] = c.bet;
        t.hands[3][0] = 16;
        surrenderHand(t, 3);
        EXPECT_EQ(t.chips[seat], c.after) << c.chips << "/" << c.bet;
        EXPECT_EQ(t.hands[3][0], 0);
        // Surrender adds 1 to tally[3][2] and sets the total to 0, which the dealer rules treat as
        // a surrendered hand.
        EXPECT_EQ(t.tally[3][2], 1);
    }
}

TEST(HandRules, TheNextHandWithABet) {
    TableState t;
    t.bet = {0, 10, 0, 5, 0};
    EXPECT_EQ(nextHandWithBet(t, 0), 2);
    EXPECT_EQ(nextHandWithBet(t, 2), 4);
    // From the last seat, and from the dealer itself, the search ends at kDealer.
    EXPECT_EQ(nextHandWithBet(t, 4), kDealer);
    EXPECT_EQ(nextHandWithBet(t, kDealer), kDealer);
}

}  // namespace
