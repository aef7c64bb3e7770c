/*
 * Checks one player's turn of a round. Each test deals a fixed shoe through startRound and acts
 * through choose, keys or clicks. It then checks the spoken lines, the choice pictures and the
 * table. The enum gives each choice both the index of its picture in imgOption and its value in
 * table.selection; imgOption(5) is the highlight picture. The table's per-player arrays are
 * indexed from 1, while startRound's chips and bets lists are indexed from 0. hand(n)[0] holds the
 * hand's total.
 */
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace {

using Phrases = std::vector<std::string>;
enum { Hit = 0, Stand = 1, Double = 2, Surrender = 3, Split = 4 };

class PlayerTurnTest : public RoundTest {
protected:
    // One hand (hand 1, played alone) with these two cards against a nine,
    // then the cards it will draw.
    void alone(const char* first, const char* second, std::vector<std::string> draws = {}) {
        // Cards are dealt player, dealer, player, as the first test's announcement shows. So the
        // dealer's nine sits between the hand's two cards, and any draws follow.
        std::vector<std::string> cards = {first, "9c", second};
        cards.insert(cards.end(), draws.begin(), draws.end());
        // Only the first of the four bets is non-zero, so hand 1 plays alone.
        startRound({.european = true, .bets = {10, 0, 0, 0}, .cards = cards});
    }
};

TEST_F(PlayerTurnTest, TheHandIsAnnouncedWithItsChoices) {
    alone("8s", "8h");
    EXPECT_EQ(game().table.currentHand, 1);
    EXPECT_EQ(
        heard(),
        (Phrases{
            "Dealing the cards", "You get Eight of spades ", "The dealer gets Nine of clubs ",
            "You get Eight of hearts ", "your cards are Eight of spades  Eight of hearts ",
            "The total is 16", "the dealer is showing Nine of clubs ",
            "Use the left and right arrow keys to make your choice, followed by the enter key"}));
    // A pair of eights against a nine shows all five choices, Split included.
    for (int c = 0; c <= 4; ++c) EXPECT_TRUE(game().ctl.imgOption(c).Visible) << c;
    EXPECT_EQ(game().ctl.imgScore->Picture, game().engine.tempFolder + "hard-16.gif");
    // Left from nothing selects the last choice shown; Right wraps to Hit.
    mark = h->transcript.size();
    h->key(vk::Left);
    h->key(vk::Right);
    h->waitForPlayer();
    EXPECT_EQ(heard(), (Phrases{"Split", "Hit"}));
    // Once a choice is selected, the highlight picture is shown.
    EXPECT_TRUE(game().ctl.imgOption(5).Visible);
}

TEST_F(PlayerTurnTest, ChoicesOfferedByTheCards) {
    const struct {
        const char* first;
        const char* second;
        int lastShown;
    } cases[] = {{"Js", "Kh", Split}, {"As", "Ad", Split}, {"9s", "7h", Surrender}};
    for (const auto& c : cases) {
        alone(c.first, c.second);
        for (int i = 0; i <= 4; ++i) {
            // Every picture up to lastShown is visible and every one above it is hidden.
            EXPECT_EQ(game().ctl.imgOption(i).Visible, i <= c.lastShown)
                << c.first << c.second << i;
        }
    }
}

TEST_F(PlayerTurnTest, SoftHandsStandAndDoubleOnTheirHighTotal) {
    const struct {
        const char* name;
        const char* first;
        const char* second;
        std::vector<std::string> draws;
        int choice;
        const char* said;
        int total;
    } cases[] = {
        {"stand on ace and seven", "As", "7h", {}, Stand, "You stand on 18", 18},
        {"double on soft 7 drawing a two", "As", "6h", {"2d"}, Double, "You have 19", 19},
        {"double on soft 7 drawing a four", "As", "6h", {"4d"}, Double, "You have 21", 21},
        {"hit on ace and five drawing a five", "As", "5h", {"5c"}, Hit, "You have 21", 21},
        {"hit to a bust", "10s", "6h", {"Kc"}, Hit, "You are bust", 26},
    };
    for (const auto& c : cases) {
        alone(c.first, c.second, c.draws);
        // Only the ace hands are soft. Their total is read before choosing, so hand(1)[0] is the
        // low count: ace and seven give 8, announced as 8 or 18.
        if (std::string(c.first) == "As") {
            const int t = hand(1)[0];
            EXPECT_TRUE(
                heardLine("The total is " + std::to_string(t) + " or " + std::to_string(t + 10)))
                << c.name;
        }
        choose(c.choice);
        EXPECT_TRUE(heardLine(c.said)) << c.name;
        EXPECT_EQ(hand(1)[0], c.total) << c.name;
        // No case leaves a further choice: a stand, a double, a total of 21 or a bust each end
        // hand 1's turn, and with it alone, the round. Ace, five and a drawn five go from 6 or 16
        // to 11 or 21, taken as 21.
        EXPECT_EQ(game().flow.mode, RoundOver) << c.name << ": the hand does not decide again";
    }
}

TEST_F(PlayerTurnTest, AHitBelow21DecidesAgainWithHitAndStandOnly) {
    // Two, three and a drawn four make 9, below 21. So the turn goes on with only Hit and Stand
    // shown and no choice selected.
    alone("2s", "3h", {"4c"});
    choose(Hit);
    EXPECT_TRUE(heardLine("You get Four of clubs "));
    EXPECT_EQ(game().flow.mode, PlayerTurn);
    EXPECT_EQ(hand(1)[0], 9);
    EXPECT_TRUE(game().ctl.imgOption(1).Visible);
    EXPECT_FALSE(game().ctl.imgOption(2).Visible);
    EXPECT_EQ(game().table.selection, -1);
    // The drawn card's picture is imgCard(11), the same index the wrap test below ends on.
    EXPECT_EQ(game().ctl.imgCard(11).Picture, game().engine.tempFolder + "4c.gif");
}

TEST_F(PlayerTurnTest, SurrenderTakesHalfTheBetAtOnce) {
    alone("10s", "6h");
    choose(Surrender);
    EXPECT_TRUE(heardLine("Hand surrendered. You retain half your bet."));
    EXPECT_TRUE(heardLine("I will play my hand to see what would have happened"));
    // A bet of 10 from a pool of 100: half comes back at once, leaving 95, and the hand's total
    // drops to 0.
    EXPECT_EQ(game().table.chips[1], 95);
    EXPECT_EQ(hand(1)[0], 0);
    EXPECT_EQ(game().table.tally[1][2], 1);
}

TEST_F(PlayerTurnTest, AnOddSurrenderLeavesThePoolRoundedToEven) {
    // The pool equals the bet, so what is left is half the bet, rounded to the even neighbour: 5
    // leaves 2 (from 2.5), 7 leaves 4 (from 3.5), 1 leaves 0 (from 0.5).
    for (auto [chips, bet, left] :
         {std::tuple{5, 5, 2}, std::tuple{7, 7, 4}, std::tuple{1, 1, 0}}) {
        startRound({.playerMode = MultiPlayer,
                    .european = true,
                    .chips = {chips, 100, 100, 100},
                    .bets = {bet, 0, 0, 0},
                    .cards = {"10s", "9c", "6h", "8d"}});
        choose(Surrender);
        EXPECT_EQ(game().table.chips[1], left) << chips << "/" << bet;
    }
}

TEST_F(PlayerTurnTest, SpareChipsDecideDoublesAndSplits) {
    // A pool of 100 with bets of 10, 20, 30 and 30: 10 spare.
    startRound({.european = true,
                .bets = {10, 20, 30, 30},
                .cards = {"8s", "8h", "2c", "2d", "9c", "3s", "8d", "3c", "3d", "5d"}});
    choose(Double);
    EXPECT_TRUE(game().table.isDoubled[1]) << "spare chips equal to the bet are enough";
    EXPECT_EQ(game().table.currentHand, 2);
    // Hand 1's double took the 10 spare chips. So hand 2's bet of 20 can be neither doubled nor
    // split, and each refusal keeps hand 2 in play.
    choose(Double);
    EXPECT_TRUE(heardLine("You haven't got enough chips to double on this hand."));
    EXPECT_FALSE(game().table.isDoubled[2]);
    EXPECT_EQ(game().table.currentHand, 2);
    choose(Split);
    EXPECT_TRUE(heardLine("You haven't got enough chips to split this hand."));
    EXPECT_FALSE(game().table.isSplit[2]);
}

TEST_F(PlayerTurnTest, PlayersHaveTheirOwnSpareChips) {
    const struct {
        int chips;
        int bet;
        bool insured;
        bool allowed;
    } cases[] = {{25, 15, false, false},
                 {30, 15, false, true},
                 // 40 - 15 - 7.5 = 17.5 is 18: enough.
                 {40, 15, true, true},
                 // 32 - 13 - 6.5 = 12.5 is 12: not enough for 13.
                 {32, 13, true, false}};
    for (const auto& c : cases) {
        startRound({.playerMode = MultiPlayer,
                    .european = true,
                    .chips = {100, c.chips, 100, 100},
                    .bets = {0, c.bet, 0, 0},
                    .cards = {"8s", "9c", "3h", "5d"}});
        // Insurance is set straight on the table after the deal, before the choice. The table's
        // index 2 is the second player, whose chips and bet sit at index 1 of the lists.
        game().table.insured[2] = c.insured;
        choose(Double);
        EXPECT_EQ(game().table.isDoubled[2], c.allowed) << c.chips << "/" << c.bet;
    }
}

TEST_F(PlayerTurnTest, ASplitPlaysBothHalvesAndABustFirstHalfGoesStraightOn) {
    // After the split, the first half is eight and king, 18. The five takes it to 23, a bust, and
    // the three gives the second half eight and three, 11.
    alone("8s", "8h", {"Kc", "5d", "3c"});
    choose(Split);
    EXPECT_TRUE(heardLine("split 1"));
    EXPECT_TRUE(game().table.isSplit[1]);
    EXPECT_EQ(hand(1)[0], 18);
    EXPECT_EQ(game().ctl.lblPlayer(0).Caption(), "Split #1");
    EXPECT_FALSE(game().ctl.imgOption(2).Visible) << "a split half only hits or stands";
    mark = h->transcript.size();
    choose(Hit);
    EXPECT_TRUE(heardLine("You are bust"));
    EXPECT_FALSE(heardLine("You stand on 23"));
    EXPECT_TRUE(heardLine("split 2"));
    // The first half's bust total is kept in splitFirstHalf.
    EXPECT_EQ(game().table.splitFirstHalf[1][0], 23);
    EXPECT_EQ(hand(1)[0], 11);
    EXPECT_EQ(game().ctl.lblPlayer(0).Caption(), "Split #2");
    EXPECT_FLOAT_EQ(game().ctl.imgCard(6).Left, game().ctl.imgCard(1).Left)
        << "the second half starts the row where the first half did";
    choose(Stand);
    EXPECT_TRUE(heardLine("You stand on 11"));
    EXPECT_EQ(game().flow.mode, RoundOver);
    // The stores are cleared at every split, so a later split is played again.
    EXPECT_NE(game().table.splitFirstHalf[1][2], 0);
}

TEST_F(PlayerTurnTest, BlackjacksArePassedOverInTheSameTick) {
    // Hands 1 to 3 take As, 9s and Ac, the dealer takes 9c, then the hands take Kh, 7d and Qd.
    // Hands 1 and 3 hold an ace and a ten-value card; hand 2 holds 16.
    startRound({.european = true,
                .bets = {10, 10, 10, 0},
                .cards = {"As", "9s", "Ac", "9c", "Kh", "7d", "Qd", "5d"}});
    // Hand 1's blackjack is passed over before the first choice, so play begins on hand 2.
    EXPECT_EQ(game().table.currentHand, 2);
    EXPECT_EQ(hand(1)[0], 21);
    EXPECT_TRUE(heardLine("You have blackjack"));
    choose(Stand);
    EXPECT_EQ(game().flow.mode, RoundOver) << "hand 3's blackjack is passed over too";
    EXPECT_EQ(hand(3)[0], 21);
}

TEST_F(PlayerTurnTest, AClickOnAChoicePictureSelectsSpeaksAndCarriesItOut) {
    alone("2s", "3h", {"4c"});
    mark = h->transcript.size();
    // The click's pause is measured from here: slept grows by 500 while the choice is spoken.
    const long slept = h->host.slept;
    ASSERT_TRUE(h->click("imgOption", 0));
    EXPECT_EQ(game().table.selection, Hit);
    EXPECT_EQ(h->transcript.texts("say-sync", mark), Phrases{"Hit"});
    EXPECT_EQ(h->host.slept - slept, 500);
    EXPECT_TRUE(game().ctl.imgOption(5).Visible);
    // The click only selects and speaks the choice; the hit is carried out on the next tick.
    h->tick();
    EXPECT_EQ(hand(1)[0], 9);
    // The highlighted picture stands for the same choice.
    h->waitForPlayer();
    // Right from no selection picks Hit, so the click on the highlight picture hits again.
    h->key(vk::Right);
    ASSERT_TRUE(h->click("imgOption", 5));
    h->tick();
    // The hand's entries after its total hold shoe positions. Three cards dealt and two hits make
    // this card the fifth.
    EXPECT_EQ(game().table.hands[1][4], 5) << "a fourth card";
    // Outside the players' turn a click does nothing.
    game().flow.mode = Betting;
    game().flow.keyBuffer.clear();
    h->click("imgOption", 1);
    EXPECT_EQ(game().flow.keyBuffer, "");
}

TEST_F(PlayerTurnTest, AFullHandTakesNoThirteenthCard) {
    // Ten aces and two twos make twelve cards with a low total of 14. The hand is neither bust nor
    // 21, so the turn goes on.
    alone("As", "Ad", {"Ah", "Ac", "As", "Ad", "Ah", "Ac", "As", "Ad", "2s", "2h"});
    for (int i = 0; i < 10; ++i) choose(Hit);
    // hands[1][12] holds the twelfth card after ten hits.
    ASSERT_NE(game().table.hands[1][12], 0);
    ASSERT_EQ(hand(1)[0], 14);
    ASSERT_EQ(game().flow.mode, PlayerTurn);
    mark = h->transcript.size();
    choose(Hit);
    EXPECT_TRUE(heardLine("This hand holds twelve cards and cannot take another."));
    EXPECT_EQ(game().flow.mode, PlayerTurn);
    choose(Stand);
    EXPECT_EQ(game().flow.mode, RoundOver);
}

TEST_F(PlayerTurnTest, AShoeRunDryGoesOnWithAFreshDeckAndIsRemadeAfterTheRound) {
    alone("2s", "3h");
    Blackjack& g = game();
    // Position 52 leaves no card for the hit. The draw goes on at 53 from a fresh deck, and hand
    // 1's third-card entry records 53.
    g.table.shoePosition = 52;
    mark = h->transcript.size();
    choose(Hit);
    EXPECT_TRUE(heardLine("The shoe is empty. A fresh deck is shuffled in for this round."));
    EXPECT_EQ(g.table.shoePosition, 53);
    EXPECT_NE(g.table.shoe[53], "");
    EXPECT_EQ(hand(1)[3], 53);
    g.flow.mode = RoundOver;
    // Forcing RoundOver lets newround run, which starts the shoe again from 0.
    g.newround();
    EXPECT_EQ(g.table.shoePosition, 0) << "the next round starts from a new shoe";
}

TEST_F(PlayerTurnTest, DrawnPicturesWrapRoundAfterTheFiftieth) {
    alone("2s", "3h", {"4c"});
    // Past the fiftieth picture, the next drawn card starts again at imgCard(11).
    game().table.lastCardImage = 60;
    choose(Hit);
    EXPECT_EQ(game().table.lastCardImage, 11);
    EXPECT_TRUE(game().ctl.imgCard(11).Visible);
}

}  // namespace
