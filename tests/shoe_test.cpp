#include <gtest/gtest.h>

#include <map>

#include "game_fixture.h"
#include "table/shoe.h"

namespace {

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
    EXPECT_EQ(ripple("", random), "");
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(ripple("\tAs", random), "\tAs");
        // With two cards the left half is empty: the order never changes.
        EXPECT_EQ(ripple("\tAs\t2h", random), "\tAs\t2h");
    }
    // A longer packet keeps its cards, an empty piece among them.
    const std::string packet = "\tAs\t2h\t\t3c\t4d\t5s\t6h\t7c\t8d";
    std::map<std::string, int> before;
    std::map<std::string, int> after;
    size_t p = 0;
    const std::string out = ripple(packet, random);
    for (const std::string* text : {&packet, &out}) {
        auto& counts = text == &packet ? before : after;
        p = 0;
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
            if (ch != '\t') order.push_back(ch - '0');
        }
        std::vector<int> left;
        std::vector<int> right;
        for (int v : order) (v <= 3 ? left : right).push_back(v);
        EXPECT_EQ(left, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(right, (std::vector<int>{4, 5, 6, 7, 8}));
    }
}

TEST(ShoeGeometry, PacketSizesAndCutStayWithinTheirRangesForEveryShoe) {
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
            EXPECT_EQ(total + sizes[5], n);
            const long cut = cutPoint(n, random);
            EXPECT_GE(cut, c.cutMin) << c.decks;
            EXPECT_LE(cut, c.cutMax) << c.decks;
        }
    }
}

class ShuffleTest : public GameTest {};

TEST_F(ShuffleTest, EveryCardStandsDeckCountTimesAfterAnyShuffle) {
    for (int decks = 1; decks <= 6; ++decks) {
        for (int seed = 0; seed < 20; ++seed) {
            h->host.timerSeconds = 1000 + seed * 37 + decks;
            game().table.deckCount = decks;
            game().table.hands[2][5] = 9;
            game().table.splitSecondHalf[1][1] = 4;
            game().shuffle();
            std::map<std::string, int> counts;
            for (int i = 1; i <= decks * 52; ++i) counts[game().table.shoe[i]]++;
            ASSERT_EQ(counts.size(), 52u) << decks << "/" << seed;
            for (const auto& [code, n] : counts) {
                EXPECT_EQ(n, decks) << code;
                EXPECT_EQ(code.back(), std::tolower(code.back())) << "suits in lower case";
            }
            EXPECT_EQ(game().table.shoePosition, 0);
            EXPECT_EQ(game().table.hands[2][5], 0);
            EXPECT_EQ(game().table.splitSecondHalf[1][1], 0);
        }
    }
}

TEST_F(ShuffleTest, SlotsBeyondASmallerShoeKeepWhatWasThere) {
    game().table.deckCount = 1;
    game().table.shoe[53] = "Qh";
    game().table.shoe[312] = "2c";
    game().shuffle();
    EXPECT_EQ(game().table.shoe[53], "Qh");
    EXPECT_EQ(game().table.shoe[312], "2c");
}

TEST_F(ShuffleTest, TheAnimationRunsItsCourseAndLeavesNoLineShown) {
    game().flow.preferences[2] = 1;  // animation off changes nothing
    const long sleptBefore = h->host.slept;
    game().shuffle();
    EXPECT_EQ(h->host.slept - sleptBefore, 3080);
    for (int i = 0; i <= 51; ++i) EXPECT_FALSE(game().ctl.lne(i).Visible) << i;
    ASSERT_FALSE(h->sound.played.empty());
    EXPECT_EQ(h->sound.played.back(),
              std::make_pair(game().engine.tempFolder + "ripple.wav", false));
}

TEST(ShuffleAnimation, TentsOnA1024By768Screen) {
    harness::Options o;
    o.screenWidth = 1024;
    o.screenHeight = 768;
    harness::Harness h(o);
    h.start();
    Blackjack& g = *h.form;
    // The tents as they stand, at the first pause, before they fall.
    bool looked = false;
    h.host.onSleep = [&](int) {
        if (looked) return;
        looked = true;
        const plat::Control& l = g.ctl.lne(0);
        EXPECT_FLOAT_EQ(l.X1, 3840);
        EXPECT_FLOAT_EQ(l.Y1, 8640);
        EXPECT_FLOAT_EQ(l.X2, 7680);
        EXPECT_FLOAT_EQ(l.Y2, 5760);
        EXPECT_FLOAT_EQ(g.ctl.lne(1).X2, 11520);
        EXPECT_FLOAT_EQ(g.ctl.lne(51).Y2, 7890) << "the top tent's base";
        EXPECT_FLOAT_EQ(g.ctl.lne(51).Y1, 5010) << "the top tent's peak";
        EXPECT_TRUE(g.ctl.lne(51).Visible);
    };
    g.animatedshuffle();
    EXPECT_TRUE(looked);
    const plat::Control& left = g.ctl.lne(0);
    const plat::Control& right = g.ctl.lne(1);
    // Fallen bottom tent.
    EXPECT_FLOAT_EQ(left.X1, 3840);
    EXPECT_FLOAT_EQ(left.Y1, 8640);
    EXPECT_FLOAT_EQ(left.X2, 8448);
    EXPECT_FLOAT_EQ(left.Y2, 8640);
    EXPECT_FLOAT_EQ(right.X1, 6912);
    EXPECT_FLOAT_EQ(right.X2, 11520);
    EXPECT_FLOAT_EQ(right.Y2, 8640);
    EXPECT_FALSE(g.ctl.lne(52).Visible);
}

}  // namespace
