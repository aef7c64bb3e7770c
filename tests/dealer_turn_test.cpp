/*
 * Plays out the dealer's turn against decks dealt in a fixed order, under European rules (the
 * dealer takes a second card later) and American rules (the dealer has a hole card). The helper
 * deals hand 1 its two cards, answers the insurance question with Enter when it comes up, and
 * stands, so that the dealer plays next. Tests then check the spoken lines, the sounds whose names
 * start with "2-" (a dealer bust) or "4-" (the house sound), the dealer's total in dealerHand[0],
 * the chips and the seats' total labels.
 */
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace {

using Phrases = std::vector<std::string>;

class DealerTurnTest : public RoundTest {
protected:
    // Hand 1 alone with two cards that stand (or go on as told) against the
    // dealer's two cards, then the dealer's draws. The hand stands at once.
    void dealerPlays(bool european, const char* up, const char* second, const char* mine1,
                     const char* mine2, std::vector<std::string> draws = {}) {
        // The dealer's second card comes fourth under either rules: as the
        // hole card, or as the card the European dealer takes later.
        std::vector<std::string> cards = {mine1, up, mine2, second};
        // Cards go in the order hand 1, dealer, hand 1, dealer; any draws follow, so the dealer
        // takes them in the order listed.
        cards.insert(cards.end(), draws.begin(), draws.end());
        startRound({.european = european, .bets = {10, 0, 0, 0}, .cards = cards});
        if (game().flow.mode == Insurance) {
            h->key(vk::Enter);
            h->waitForPlayer();
        }
        if (game().flow.mode == PlayerTurn) {
            // Records how long the transcript is just before the stand.
            mark = h->transcript.size();
            choose(1);
        }
    }
    bool played(const std::string& prefix) {
        for (const std::string& s : sounds()) {
            // rfind with a start position of 0 can only match at the front, so this tests whether
            // the sound name starts with the prefix.
            if (s.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
};

TEST_F(DealerTurnTest, TheDrawingRule) {
    const struct {
        const char* name;
        const char* up;
        const char* second;
        std::vector<std::string> draws;
        int dealerTotal;
        const char* stands;  // nullptr for a bust
        bool houseSound;
    } cases[] = {
        {"ace and six is soft 17 and stands", "As", "6h", {}, 17, "The dealer stands on 17", false},
        {"ace and five draws a five: soft 21",
         "As",
         "5h",
         {"5c"},
         21,
         "The dealer stands on 21",
         true},
        {"ten and six draws an ace: hard 17",
         "10s",
         "6h",
         {"Ac"},
         17,
         "The dealer stands on 17",
         false},
        {"ten and six draws a king: bust", "10s", "6h", {"Kc"}, 26, nullptr, false},
        {"two and three draws to 17 through a soft total",
         "2s",
         "3h",
         {"Ac", "Ad"},
         17,
         "The dealer stands on 17",
         false},
    };
    // Each case starts a new round; the hand's 18 decides the house sound, which plays only when
    // the dealer's 21 beats it. In the last case 2 + 3 takes an ace to a soft 16 and then another
    // ace to a soft 17 (2+3+1+1+10).
    for (const auto& c : cases) {
        // The hand stands on 18.
        dealerPlays(true, c.up, c.second, "10d", "8d", c.draws);
        EXPECT_EQ(game().table.dealerHand[0], c.dealerTotal) << c.name;
        if (c.stands != nullptr) {
            EXPECT_TRUE(heardLine(c.stands)) << c.name;
        } else {
            EXPECT_TRUE(heardLine("The dealer is bust")) << c.name;
            EXPECT_TRUE(played("2-")) << c.name;
        }
        EXPECT_EQ(played("4-"), c.houseSound) << c.name;
        EXPECT_EQ(game().flow.mode, RoundOver) << c.name;
    }
}

TEST_F(DealerTurnTest, TheHouseSoundWhenTheDealerBeatsEveryHandWithoutDrawing) {
    dealerPlays(true, "10s", "9h", "10d", "7d");
    EXPECT_TRUE(heardLine("The dealer stands on 19"));
    EXPECT_TRUE(played("4-"));
}

TEST_F(DealerTurnTest, AnAmericanBlackjackInTheHoleShowsOnlyNow) {
    // Deals 10d and 8d to the hand, 10s up and Ah in the hole; the hand loses its 10, so 100 chips
    // become 90.
    dealerPlays(false, "10s", "Ah", "10d", "8d");
    EXPECT_TRUE(heardLine("The dealer's hidden card is Ace of hearts "));
    EXPECT_TRUE(heardLine("The dealer has blackjack"));
    EXPECT_TRUE(heardLine("The dealer stands on 21"));
    int house = 0;
    for (const std::string& s : sounds()) house += s.rfind("4-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(house, 2);
    EXPECT_EQ(game().table.chips[1], 90);
}

TEST_F(DealerTurnTest, AEuropeanBlackjackEndsTheTurnSilently) {
    dealerPlays(true, "Ks", "Ah", "10d", "8d");
    EXPECT_TRUE(heardLine("The dealer gets Ace of hearts "));
    EXPECT_TRUE(heardLine("The dealer has blackjack"));
    EXPECT_FALSE(heardLine("The dealer stands on 21"));
    EXPECT_EQ(game().table.chips[1], 90);
}

TEST_F(DealerTurnTest, NoHandInPlay) {
    // American: the hidden card is turned and nothing more is said.
    startRound(
        {.european = false, .bets = {10, 0, 0, 0}, .cards = {"10s", "9c", "6h", "7d", "Kc"}});
    // Choice 0 hits: 10 + 6 takes the king and busts, so no hand is left. The American dealer
    // turns up 9 + 7 = 16 and leaves the fourth slot empty; the European dealer keeps the 9 alone.
    choose(0);
    EXPECT_TRUE(heardLine("The dealer's hidden card is Seven of diamonds "));
    EXPECT_FALSE(heardLine("The dealer stands on 16"));
    EXPECT_EQ(game().table.dealerHand[3], 0) << "no drawing";
    // European: the dealer keeps one card.
    startRound({.european = true, .bets = {10, 0, 0, 0}, .cards = {"10s", "9c", "6h", "Kc"}});
    mark = h->transcript.size();
    choose(0);
    EXPECT_EQ(game().table.dealerHand[2], 0);
    EXPECT_FALSE(heardLine("The dealer gets King of clubs "));
    EXPECT_EQ(game().table.dealerHand[0], 9);
}

TEST_F(DealerTurnTest, ASurrenderedHandIsPlayedOut) {
    startRound({.european = true, .bets = {10, 0, 0, 0}, .cards = {"10s", "10c", "6h", "8d"}});
    // Choice 3 surrenders, which returns half of the 10 bet, leaving 95; the dealer's 10 + 8 still
    // plays out.
    choose(3);
    EXPECT_TRUE(heardLine("The dealer gets Eight of diamonds "));
    EXPECT_TRUE(played("4-")) << "the dealer's 18 beats a surrendered 0";
    EXPECT_EQ(game().table.chips[1], 95);
}

TEST_F(DealerTurnTest, AStandingFirstHalfKeepsTheDealerPlaying) {
    // Eights split: the first half stands on 18, the second busts.
    startRound({.european = true,
                .bets = {10, 0, 0, 0},
                .cards = {"8s", "9c", "8h", "Kd", "6c", "Kh", "9d"}});
    choose(4);  // split; the first half gets the king: 18
    choose(1);  // stand: the second half gets the six: 14
    choose(0);  // hit: a king, bust
    EXPECT_TRUE(heardLine("You are bust"));
    EXPECT_TRUE(heardLine("The dealer gets Nine of diamonds "));
    EXPECT_TRUE(heardLine("The dealer stands on 18"));
    EXPECT_EQ(game().table.dealerHand[0], 18);
    EXPECT_EQ(game().flow.lastPrompt.substr(0, game().flow.lastPrompt.find('\t')),
              "You lost one split and drew one split");
    // Splitting eights puts a second 10 on the table: the 18 ties with the dealer and gets its 10
    // back, while the bust loses the other 10, leaving 90.
    EXPECT_EQ(game().table.chips[1], 90);
    EXPECT_EQ(game().ctl.lblTotal(0).Caption(), "18\rBust");
}

TEST_F(DealerTurnTest, TheTableShowsEachSeatsTotal) {
    startRound({.european = true,
                .bets = {10, 10, 0, 0},
                .cards = {"As", "8s", "9c", "Kh", "8h", "8d", "Kd"}});
    // Hand 1 has blackjack; hand 2 doubles on 16 and busts.
    choose(2);
    EXPECT_EQ(game().ctl.lblTotal(0).Caption(), "BJ");
    EXPECT_EQ(game().ctl.lblTotal(1).Caption(), "Bust*");
    EXPECT_EQ(game().ctl.lblPlayer(1).Caption(), "Hand 2");
}

}  // namespace
