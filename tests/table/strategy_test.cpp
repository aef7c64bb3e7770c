/*
 * Checks the advice functions against strategy tables written as rows of letters, one row per
 * pair, hard total or soft total, read by expectRow in the up-card order of kUpCards. The tables
 * are checked on their own first, then through adviseHand, which picks a table from a HandFacts.
 * In the cases, adviseHand turns a table's double into a hit once the hand has three cards.
 * handFacts is checked to read a hand's cards and the dealer's up card from shoe positions, and
 * the last tests pin the advice words and the bust sentences.
 */
#include <gtest/gtest.h>

#include <string>

#include "table/strategy.h"

namespace {

// One row of a strategy table, one letter per dealer's up card in the order
// 2, 3, 4, 5, 6, 7, 8, 9, 10, ace: Stand, Hit, Double, suRrender, sPlit.
constexpr int kUpCards[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 1};

// Any letter outside S, H, D, R and P maps to None; the rows here use only those five.
Advice fromLetter(char letter) {
    switch (letter) {
        case 'S':
            return Advice::Stand;
        case 'H':
            return Advice::Hit;
        case 'D':
            return Advice::Double;
        case 'R':
            return Advice::Surrender;
        case 'P':
            return Advice::Split;
        default:
            return Advice::None;
    }
}

template <typename Rule>
void expectRow(const char* row, Rule rule, const std::string& name) {
    // The length check comes first, so row[i] never reads past a short row.
    ASSERT_EQ(std::string(row).size(), 10u) << name;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rule(kUpCards[i]), fromLetter(row[i])) << name << " against " << kUpCards[i];
    }
}

TEST(Strategy, ThePairTable) {
    // Aces and eights split against every up card and tens always stand; fives follow the hard 10
    // row instead of splitting.
    const struct {
        int card;
        const char* row;
    } rows[] = {
        {1, "PPPPPPPPPP"}, {10, "SSSSSSSSSS"}, {9, "PPPPPSPPSS"}, {8, "PPPPPPPPPP"},
        {7, "PPPPPPHHHH"}, {6, "PPPPPHHHHH"},  {5, "DDDDDDDDHH"}, {4, "HHHPPHHHHH"},
        {3, "PPPPPPHHHH"}, {2, "PPPPPPHHHH"},
    };
    for (const auto& r : rows) {
        expectRow(
            r.row, [&](int up) { return pairAdvice(r.card, up); },
            "pair of " + std::to_string(r.card));
    }
}

// Surrender needs two cards, on 16 against 9, 10 or an ace and on 15 against
// a 10; with a third card those hands hit.
TEST(Strategy, TheHardTableWithTwoCardsAndWithMore) {
    // Only the 16 and 15 rows differ between the two columns: each R becomes an H once a third
    // card is in.
    const struct {
        int total;
        const char* twoCards;
        const char* more;
    } rows[] = {
        {21, "SSSSSSSSSS", "SSSSSSSSSS"}, {17, "SSSSSSSSSS", "SSSSSSSSSS"},
        {16, "SSSSSHHRRR", "SSSSSHHHHH"}, {15, "SSSSSHHHRH", "SSSSSHHHHH"},
        {14, "SSSSSHHHHH", "SSSSSHHHHH"}, {13, "SSSSSHHHHH", "SSSSSHHHHH"},
        {12, "HHSSSHHHHH", "HHSSSHHHHH"}, {11, "DDDDDDDDDH", "DDDDDDDDDH"},
        {10, "DDDDDDDDHH", "DDDDDDDDHH"}, {9, "HDDDDHHHHH", "HDDDDHHHHH"},
        {8, "HHHHHHHHHH", "HHHHHHHHHH"},  {4, "HHHHHHHHHH", "HHHHHHHHHH"},
    };
    for (const auto& r : rows) {
        const std::string name = "hard " + std::to_string(r.total);
        expectRow(
            r.twoCards, [&](int up) { return hardAdvice(r.total, up, true); }, name);
        expectRow(
            r.more, [&](int up) { return hardAdvice(r.total, up, false); },
            name + " of three cards");
    }
}

TEST(Strategy, TheSoftTableCountsTheAceAsOne) {
    // The total counts the ace as 1, so soft 8 is an ace and a seven, 18 with the ace at 11. It
    // stands against 2, 7 and 8, doubles against 3 to 6, and hits against 9, 10 and an ace.
    const struct {
        int total;
        const char* row;
    } rows[] = {
        {10, "SSSSSSSSSS"}, {9, "SSSSSSSSSS"}, {8, "SDDDDSSHHH"}, {7, "HDDDDHHHHH"},
        {6, "HHDDDHHHHH"},  {5, "HHDDDHHHHH"}, {4, "HHHDDHHHHH"}, {3, "HHHDDHHHHH"},
    };
    for (const auto& r : rows) {
        expectRow(
            r.row, [&](int up) { return softAdvice(r.total, up); },
            "soft " + std::to_string(r.total));
    }
}

// The hand's own advice: which table answers, and that doubling needs two
// cards while the tables still say double.
TEST(Strategy, AHandIsAdvisedByItsTableAndDoublesOnlyOnTwoCards) {
    // The HandFacts fields, in order, are the first card's value, the second's, the total with the
    // ace as 1, soft, two cards, and the dealer's up card. A pair needs two cards of equal value,
    // so a king and a queen count. A table double becomes a hit on three cards, as for hard 9
    // against a 5 and soft 8 against a 6, while soft 8 against a 7 still stands.
    const struct {
        const char* name;
        HandFacts facts;
        bool pair;
        Advice advice;
    } cases[] = {
        {"eights against a ten", {8, 8, 16, false, true, 10}, true, Advice::Split},
        {"king and queen are a pair of tens", {10, 10, 20, false, true, 6}, true, Advice::Stand},
        {"two aces, soft, split", {1, 1, 2, true, true, 6}, true, Advice::Split},
        {"fives double as a pair", {5, 5, 10, false, true, 9}, true, Advice::Double},
        {"ten and six surrender against a 9",
         {10, 6, 16, false, true, 9},
         false,
         Advice::Surrender},
        {"16 of three cards hits against a 9", {10, 4, 16, false, false, 9}, false, Advice::Hit},
        {"hard 9 doubles against a 3", {5, 4, 9, false, true, 3}, false, Advice::Double},
        {"hard 9 of three cards hits against a 5", {2, 3, 9, false, false, 5}, false, Advice::Hit},
        {"hard 11 of three cards hits", {2, 4, 11, false, false, 6}, false, Advice::Hit},
        {"ace and seven doubles against a 6", {1, 7, 8, true, true, 6}, false, Advice::Double},
        {"soft 18 of three cards stands against a 7",
         {1, 3, 8, true, false, 7},
         false,
         Advice::Stand},
        {"soft 18 of three cards hits against a 6", {1, 3, 8, true, false, 6}, false, Advice::Hit},
        {"an equal first two with a third card is no pair",
         {4, 4, 12, false, false, 5},
         false,
         Advice::Stand},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPair(c.facts), c.pair) << c.name;
        EXPECT_EQ(adviseHand(c.facts), c.advice) << c.name;
    }
}

TEST(Strategy, TheWordsOfTheAdvice) {
    EXPECT_STREQ(adviceWord(Advice::Stand), "stand");
    EXPECT_STREQ(adviceWord(Advice::Hit), "hit");
    EXPECT_STREQ(adviceWord(Advice::Surrender), "surrender");
    EXPECT_STREQ(adviceWord(Advice::Double), "double");
    // Advice::None reads as "hit".
    EXPECT_STREQ(adviceWord(Advice::None), "hit");
}

TEST(Strategy, TheBustChanceByTotal) {
    // Totals of 10 or less and of 21 or more get an empty sentence, and 11 cannot bust. The
    // sentences for 11 to 20 each end in a space.
    const struct {
        int total;
        const char* sentence;
    } cases[] = {
        {0, ""},
        {10, ""},
        {11, "Your chances of going bust are zero. "},
        {12, "Your chances of going bust are 31 percent. "},
        {13, "Your chances of going bust are 38 percent. "},
        {14, "Your chances of going bust are 46 percent. "},
        {15, "Your chances of going bust are 54 percent. "},
        {16, "Your chances of going bust are 62 percent. "},
        {17, "Your chances of going bust are 69 percent. "},
        {18, "Your chances of going bust are 77 percent. "},
        {19, "Your chances of going bust are 85 percent. "},
        {20, "Your chances of going bust are 92 percent. "},
        {21, ""},
        {25, ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(bustChance(c.total), c.sentence) << c.total;
}

TEST(Strategy, TheFactsOfAHandAreReadFromTheShoeWithoutChangingIt) {
    TableState table;
    // Card slots hold shoe positions: the hand's cards sit at 1 and 2, and the dealer's up card at
    // dealerHand[1]. The lower-case "as" still reads as an ace, and the shoe keeps it in lower
    // case, so reading the facts does not upper-case codes the way rank does.
    table.shoe[1] = "Kd";
    table.shoe[2] = "as";
    table.shoe[3] = "7h";
    table.shoe[4] = "10c";
    table.shoe[5] = "3s";
    table.dealerHand[1] = 3;
    table.hands[2][0] = 11;
    table.hands[2][1] = 1;
    table.hands[2][2] = 2;
    table.isSoft[2] = true;

    HandFacts facts = handFacts(table, 2);
    EXPECT_EQ(facts.first, 10);
    EXPECT_EQ(facts.second, 1);
    EXPECT_EQ(facts.total, 11);
    EXPECT_TRUE(facts.soft);
    EXPECT_TRUE(facts.twoCards);
    EXPECT_EQ(facts.up, 7);
    EXPECT_EQ(table.shoe[2], "as");

    // A nonzero third slot ends twoCards; moving the up card to position 4 reads the "10c" there
    // as 10.
    table.hands[2][3] = 5;
    table.dealerHand[1] = 4;
    facts = handFacts(table, 2);
    EXPECT_FALSE(facts.twoCards);
    EXPECT_EQ(facts.up, 10);
}

}  // namespace
