/*
 * Checks the shoe's card handling with seeded plat::RandomSource generators, so every run draws
 * the same numbers. Cards are text codes, a rank then a suit letter, and a packet is a string in
 * which each card is led by a tab. The tests follow a card from valuing its code, through the
 * shuffle's pieces and the shuffled shoe and the check of a loaded shoe, to dealing it with
 * takeCard. takeCard lays in a fresh deck when the shoe runs dry. Six decks fill the kShoeSize
 * slots, counted from 1.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "table/shoe.h"

namespace {

// rank takes the code by reference and upper-cases it in place. The value comes from the first
// character only, so the '1' of "10h" gives 10, court cards give 10, an ace gives 1, and an empty
// or unknown code gives 0.
TEST(Rank, ValuesByTheFirstCharacterAndUpperCasesTheCode) {
    const struct {
        const char* code;
        int value;
        const char* after;
    } cases[] = {{"", 0, ""},      {"7c", 7, "7C"},  {"As", 1, "AS"},  {"10h", 10, "10H"},
                 {"Kd", 10, "KD"}, {"Qs", 10, "QS"}, {"Jc", 10, "JC"}, {"2h", 2, "2H"},
                 {"9d", 9, "9D"},  {"xh", 0, "XH"},  {"AS", 1, "AS"}};
    for (const auto& c : cases) {
        std::string code = c.code;
        EXPECT_EQ(rank(code), c.value) << c.code;
        EXPECT_EQ(code, c.after) << c.code;
    }
}

TEST(Ripple, KeepsEveryCardAndTheSmallestPacketsAsTheyAre) {
    plat::RandomSource random(7);
    // Packets of zero, one or two cards come back unchanged on every draw.
    EXPECT_EQ(ripple("", random), "");
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(ripple("\tAs", random), "\tAs");
        // With two cards the left half is empty: the order never changes.
        EXPECT_EQ(ripple("\tAs\t2h", random), "\tAs\t2h");
    }
    // A longer packet keeps its cards, an empty piece among them.
    const std::string packet = "\tAs\t2h\t\t3c\t4d\t5s\t6h\t7c\t8d";
    // The doubled tab makes an empty piece, which must survive the shuffle as often as it came in.
    std::map<std::string, int> before;
    std::map<std::string, int> after;
    size_t p = 0;
    const std::string out = ripple(packet, random);
    // Both strings go through the same parse; the pointer picks which count map is filled.
    for (const std::string* text : {&packet, &out}) {
        auto& counts = text == &packet ? before : after;
        p = 0;
        // Each tab starts a piece that runs to the next tab or the end; stepping one past the tab
        // finds the following one.
        while ((p = text->find('\t', p)) != std::string::npos) {
            size_t next = text->find('\t', p + 1);
            counts[text->substr(p + 1,
                                next == std::string::npos ? std::string::npos : next - p - 1)]++;
            p += 1;
        }
    }
    EXPECT_EQ(before, after);
}

TEST(Ripple, TheLeftHalfIsOneCardShortOfAPlainHalving) {
    // Whatever the draws, the first card of the right half (card h = n / 2)
    // keeps the cards after it in order, and so do cards 1 to h - 1.
    plat::RandomSource random(11);
    for (int round = 0; round < 100; ++round) {
        const std::string out = ripple("\t1\t2\t3\t4\t5\t6\t7\t8", random);
        std::vector<int> order;
        for (char ch : out) {
            // The labels are single digits, so each character other than a tab is one card.
            if (ch != '\t') order.push_back(ch - '0');
        }
        std::vector<int> left;
        std::vector<int> right;
        // Sorting the output by label recovers each half's order: 1 to 3 on the left, 4 to 8 on
        // the right.
        for (int v : order) (v <= 3 ? left : right).push_back(v);
        EXPECT_EQ(left, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(right, (std::vector<int>{4, 5, 6, 7, 8}));
    }
}

TEST(ShoeGeometry, PacketSizesAndCutStayWithinTheirRangesForEveryShoe) {
    // The five packets share one range per deck count and the sixth takes what is left, so its
    // bounds are n minus five of the largest and n minus five of the smallest. For one deck that
    // is 52 - 70 = -18 and 52 - 20 = 32, so a negative sixth packet is allowed.
    const struct {
        int decks;
        long packetMin, packetMax, sixthMin, sixthMax, cutMin, cutMax;
    } cases[] = {{1, 4, 14, -18, 32, 36, 46},   {2, 12, 22, -6, 44, 73, 93},
                 {3, 21, 31, 1, 51, 109, 139},  {4, 30, 40, 8, 58, 146, 185},
                 {5, 38, 48, 20, 70, 182, 231}, {6, 47, 57, 27, 77, 218, 278}};
    plat::RandomSource random(2026);
    for (const auto& c : cases) {
        const int n = c.decks * 52;
        for (int i = 0; i < 2000; ++i) {
            std::vector<long> sizes = packetSizes(n, random);
            ASSERT_EQ(sizes.size(), 6u);
            long total = 0;
            for (int p = 0; p < 5; ++p) {
                EXPECT_GE(sizes[p], c.packetMin) << c.decks;
                EXPECT_LE(sizes[p], c.packetMax) << c.decks;
                total += sizes[p];
            }
            EXPECT_GE(sizes[5], c.sixthMin) << c.decks;
            EXPECT_LE(sizes[5], c.sixthMax) << c.decks;
            // The six sizes always add back to the card count.
            EXPECT_EQ(total + sizes[5], n);
            const long cut = cutPoint(n, random);
            EXPECT_GE(cut, c.cutMin) << c.decks;
            EXPECT_LE(cut, c.cutMax) << c.decks;
        }
    }
}

TEST(ShuffleShoe, EveryCardStandsDeckCountTimesAndTheHandsAreCleared) {
    for (int decks = 1; decks <= 6; ++decks) {
        for (int seed = 0; seed < 20; ++seed) {
            plat::RandomSource random(static_cast<uint32_t>(1000 + seed * 37 + decks));
            TableState table;
            table.deckCount = decks;
            // Nonzero cells in a player hand and a split half must be zeroed by the shuffle.
            table.hands[2][5] = 9;
            table.splitSecondHalf[1][1] = 4;
            shuffleShoe(table, random);
            std::map<std::string, int> counts;
            // Only slots 1 to decks*52 are read: 52 distinct codes, each appearing decks times,
            // with suits left in lower case.
            for (int i = 1; i <= decks * 52; ++i) counts[table.shoe[i]]++;
            ASSERT_EQ(counts.size(), 52u) << decks << "/" << seed;
            for (const auto& [code, n] : counts) {
                EXPECT_EQ(n, decks) << code;
                EXPECT_EQ(code.back(), std::tolower(code.back())) << "suits in lower case";
            }
            EXPECT_EQ(table.shoePosition, 0);
            EXPECT_EQ(table.hands[2][5], 0);
            EXPECT_EQ(table.splitSecondHalf[1][1], 0);
        }
    }
}

// Only a shoe that holds its decks may come back from a saved game: a card
// missing or twice would deal blanks or break the count.
TEST(HoldsItsDecks, EachCardOnceADeckInEitherCaseAndNothingElse) {
    // Letter case is ignored, since an all-capitals shoe still holds. A repeated card, an emptied
    // slot, an unknown suit, or a deckCount that no longer matches the cards all fail, and so does
    // a count of 0.
    const struct {
        const char* name;
        int decks;
        std::function<void(TableState&)> change;
        bool whole;
    } cases[] = {
        {"as shuffled, one deck", 1, [](TableState&) {}, true},
        {"as shuffled, six decks", 6, [](TableState&) {}, true},
        {"in capitals", 2,
         [](TableState& t) {
             // Every slot of the shoe array is upper-cased, those past the dealt decks included.
             for (std::string& code : t.shoe) {
                 for (char& ch : code) ch = static_cast<char>(std::toupper(ch));
             }
         },
         true},
        {"a card twice", 1, [](TableState& t) { t.shoe[2] = t.shoe[1]; }, false},
        {"a slot left empty", 3, [](TableState& t) { t.shoe[100].clear(); }, false},
        {"a card of a fifth suit", 1, [](TableState& t) { t.shoe[52] = "Kx"; }, false},
        {"a deck short", 2, [](TableState& t) { t.deckCount = 3; }, false},
        {"no deck at all", 1, [](TableState& t) { t.deckCount = 0; }, false},
    };
    for (const auto& c : cases) {
        plat::RandomSource random(11);
        TableState table;
        table.deckCount = c.decks;
        shuffleShoe(table, random);
        c.change(table);
        EXPECT_EQ(holdsItsDecks(table), c.whole) << c.name;
    }
}

TEST(ShuffleShoe, SlotsBeyondASmallerShoeKeepWhatWasThere) {
    plat::RandomSource random(5);
    TableState table;
    table.deckCount = 1;
    // Slots 53 and 312 lie past a one-deck shoe, and shuffling must leave them as they were.
    table.shoe[53] = "Qh";
    table.shoe[312] = "2c";
    shuffleShoe(table, random);
    EXPECT_EQ(table.shoe[53], "Qh");
    EXPECT_EQ(table.shoe[312], "2c");
}

// A shoe run dry mid-round: where the fresh deck goes, and what the next
// round must do about it.
TEST(TakeCard, AFreshDeckIsLaidInWhereTheShoeRanDry) {
    // Position is the last slot dealt, so the card taken is the next one. One deck used up at 52
    // lays the fresh deck in slots 53 to 104 and sets reserveEnd to 104. Six decks used up at 312
    // leave no room, so the deck goes to slots 1 to 52 and a reshuffle is marked due. A position
    // below reserveEnd deals on inside the laid-in deck.
    const struct {
        const char* name;
        int decks;
        int position;
        int reserveEnd;
        bool reshuffleDue;
        bool fresh;
        int taken;
        bool dueAfter;
    } cases[] = {
        {"cards left in the shoe", 1, 10, 0, false, false, 11, false},
        {"last card of one deck", 1, 51, 0, false, false, 52, false},
        {"one deck used up: laid in after it", 1, 52, 0, false, true, 53, false},
        {"six decks used up: no room, laid in at the front", 6, 312, 0, false, true, 1, true},
        {"inside a deck laid in after the shoe", 1, 60, 104, false, false, 61, false},
        {"a deck laid in at the front, used up again", 6, 52, 52, true, true, 53, true},
        {"a deck laid in at the front, still dealing", 6, 30, 52, true, false, 31, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableState table;
        table.deckCount = c.decks;
        // Every slot reads "old", so any slot a fresh deck wrote shows as a new code.
        for (int i = 1; i <= kShoeSize; ++i) table.shoe[static_cast<size_t>(i)] = "old";
        table.shoePosition = c.position;
        table.reserveEnd = c.reserveEnd;
        table.reshuffleDue = c.reshuffleDue;
        plat::RandomSource random(3);
        const TakenCard taken = takeCard(table, random);
        EXPECT_EQ(taken.freshDeck, c.fresh);
        EXPECT_EQ(taken.position, c.taken);
        EXPECT_EQ(table.shoePosition, c.taken);
        EXPECT_EQ(table.reshuffleDue, c.dueAfter);
        if (c.fresh) {
            // The whole fresh deck lies in the 52 slots from the card taken.
            std::set<std::string> deck;
            // The 52 slots from the card taken hold 52 distinct codes and no "old", with
            // reserveEnd on the last of them.
            for (int i = c.taken; i < c.taken + 52; ++i) {
                deck.insert(table.shoe[static_cast<size_t>(i)]);
            }
            EXPECT_EQ(deck.size(), 52u);
            EXPECT_EQ(deck.count("old"), 0u);
            EXPECT_EQ(table.reserveEnd, c.taken + 51);
        } else {
            EXPECT_EQ(table.shoe[static_cast<size_t>(c.taken)], "old");
        }
    }
}

TEST(TakeCard, ADealFromSixShoesRunDryNeverLeavesTheShoe) {
    // Taking card after card with no new round: every card taken lies inside
    // the shoe and the fresh decks keep coming.
    TableState table;
    table.deckCount = 6;
    plat::RandomSource random(9);
    shuffleShoe(table, random);
    int fresh = 0;
    for (int i = 0; i < 1000; ++i) {
        const TakenCard taken = takeCard(table, random);
        // Each taken slot must lie inside the shoe and hold a card, whether it came from the
        // shuffle or a fresh deck.
        ASSERT_GE(taken.position, 1);
        ASSERT_LE(taken.position, kShoeSize);
        ASSERT_FALSE(table.shoe[static_cast<size_t>(taken.position)].empty());
        fresh += taken.freshDeck ? 1 : 0;
    }
    // After the shuffle, 312 cards deal from the shoe. The other 688 take fresh decks of 52, one
    // each time the last runs out: 688 / 52 rounded up, which is 14.
    EXPECT_EQ(fresh, (1000 - kShoeSize + 51) / 52);
}

}  // namespace
