/*
 * Tests the dealer-turn rules in table/dealer_rules.h. It covers which seats still count against
 * the dealer, the soft-ace conversion, when the dealer must draw, and the early house win when no
 * live hand reaches the dealer's total. Each case builds a TableState with only seat 1 filled,
 * through withSeat. A hand row keeps its total in slot 0 and its cards from slot 1.
 */
#include <gtest/gtest.h>

#include "table/dealer_rules.h"

namespace {

// Seat 1's hand as the dealer's turn finds it.
struct Seat {
    // The defaults describe a 10-chip bet with nothing dealt; each case sets only the fields it
    // needs.
    int bet = 10;
    int total = 0;
    bool blackjack = false;
    bool split = false;
    int firstHalf = 0;
};

// Only seat 1 is written; seats 2 to 4 keep the TableState defaults, and every case expects them
// out of play.
TableState withSeat(const Seat& seat) {
    TableState table;
    table.bet[1] = seat.bet;
    table.hands[1][0] = seat.total;
    table.isBlackjack[1] = seat.blackjack;
    table.isSplit[1] = seat.split;
    table.splitFirstHalf[1][0] = seat.firstHalf;
    return table;
}

TEST(DealerRules, TheHandsTheDealerPlaysAgainst) {
    const struct {
        const char* name;
        Seat seat;
        bool live;
    } cases[] = {
        {"standing on 18", {.total = 18}, true},
        {"on 21 of three cards", {.total = 21}, true},
        {"surrendered, at 0", {.total = 0}, true},
        {"bust", {.total = 23}, false},
        {"a blackjack", {.total = 11, .blackjack = true}, false},
        {"no bet", {.bet = 0, .total = 18}, false},
        {"split, second half bust, first half standing",
         {.total = 24, .split = true, .firstHalf = 18},
         true},
        {"split, both halves bust", {.total = 24, .split = true, .firstHalf = 22}, false},
        {"split, first half bust, second standing",
         {.total = 19, .split = true, .firstHalf = 25},
         true},
        {"a first half left over from an unsplit hand", {.total = 24, .firstHalf = 18}, false},
    };
    // A total of 0, a surrendered hand, still counts, while a bust, a blackjack or no bet drops
    // out. A split hand stays live while either half is 21 or under. A first half only counts when
    // isSplit is set, so the one left from an unsplit hand is ignored.
    for (const auto& c : cases) {
        const TableState table = withSeat(c.seat);
        EXPECT_EQ(isLiveHand(table, 1), c.live) << c.name;
        for (int other = 2; other <= 4; ++other) EXPECT_FALSE(isLiveHand(table, other)) << c.name;
    }
}

TEST(DealerRules, TheSoftConversionCountsTheAceAsElevenFromSevenToEleven) {
    const struct {
        int total;
        bool soft;
        int converted;
    } cases[] = {
        {6, true, 6},   {7, true, 17}, {8, true, 18},   {11, true, 21},
        {12, true, 12}, {7, false, 7}, {11, false, 11}, {17, false, 17},
    };
    // A soft total from 7 to 11 gains 10, so 7 becomes 17 and 11 becomes 21. 6 and 12 stay as they
    // are, and a hard total never changes.
    for (const auto& c : cases) {
        EXPECT_EQ(softConvertedTotal(c.total, c.soft), c.converted)
            << c.total << (c.soft ? " soft" : " hard");
    }
}

TEST(DealerRules, TheDealerDrawsBelowSeventeenUntilTheRowIsFull) {
    const struct {
        const char* name;
        int total;
        int cards;
        bool draws;
    } cases[] = {
        {"two cards on 16", 16, 2, true},         {"hard 17", 17, 2, false},
        {"soft 17 once converted", 17, 2, false}, {"bust", 24, 3, false},
        {"eleven cards on 12", 12, 11, true},     {"a full row on 16", 16, 12, false},
    };
    for (const auto& c : cases) {
        // Slot 0 holds the total and slots 1 to cards hold nonzero markers, so filled slots count
        // the cards. With 12 cards the row is full and the dealer stops even on 16.
        HandRow dealer{};
        dealer[0] = c.total;
        for (int i = 1; i <= c.cards; ++i) dealer[i] = i;
        EXPECT_EQ(dealerMustDraw(dealer), c.draws) << c.name;
    }
}

// The dealer's two cards as the turn starts: soft totals are converted before
// the dealer decides, so a soft 17 stands and a soft 16 draws.
TEST(DealerRules, ASoftSeventeenStandsAndASoftSixteenDraws) {
    // Cards in slots 1 and 2. Soft 7 converts to 17 and stands; soft 6 is below the range, stays 6
    // and draws.
    HandRow dealer{0, 1, 2};
    dealer[0] = softConvertedTotal(7, true);
    EXPECT_FALSE(dealerMustDraw(dealer));
    dealer[0] = softConvertedTotal(6, true);
    EXPECT_TRUE(dealerMustDraw(dealer));
}

TEST(DealerRules, TheHouseHasWonBeforeDrawingWhenNoHandReachesItsTotal) {
    const struct {
        const char* name;
        int dealer;
        Seat seat;
        bool won;
    } cases[] = {
        {"19 over 18", 19, {.total = 18}, true},
        {"19 against 19", 19, {.total = 19}, false},
        {"17 against 21", 17, {.total = 21}, false},
        {"a bust hand", 17, {.total = 23}, true},
        {"a surrendered hand", 18, {.total = 0}, true},
        {"16 still draws", 16, {.total = 12}, false},
        {"a seat without a bet at 20 is not in play", 18, {.bet = 0, .total = 20}, true},
        {"a split first half reaches it", 18, {.total = 25, .split = true, .firstHalf = 20}, false},
        {"a split with both halves short", 20, {.total = 19, .split = true, .firstHalf = 18}, true},
    };
    // The house has won only when the dealer already stands and every live hand is below the
    // dealer's total. A tie or better prevents it, and so does a dealer on 16, who still draws.
    // Bust, surrendered and unbet seats are below or out, and a split hand prevents it when its
    // first half reaches the total.
    for (const auto& c : cases) {
        TableState table = withSeat(c.seat);
        table.dealerHand[0] = c.dealer;
        EXPECT_EQ(houseHasWonBeforeDrawing(table), c.won) << c.name;
    }
}

TEST(DealerRules, AnyOneSeatReachingTheTotalIsEnough) {
    TableState table;
    table.dealerHand[0] = 20;
    // Seats at 18, bust 22, surrendered 0 and 19 are all below 20. Raising seat 4 alone to a tie
    // at 20 is enough to keep the dealer playing.
    for (int i = 1; i <= 4; ++i) table.bet[i] = 10;
    table.hands[1][0] = 18;
    table.hands[2][0] = 22;
    table.hands[3][0] = 0;
    table.hands[4][0] = 19;
    EXPECT_TRUE(houseHasWonBeforeDrawing(table));
    table.hands[4][0] = 20;
    EXPECT_FALSE(houseHasWonBeforeDrawing(table));
}

}  // namespace
