/*
 * Plays rounds in which the dealer shows an ace, through the round fixture's key presses and
 * ticks, and checks the insurance offer, its banner and markers, what is said and played, and
 * where the round goes next. aceUp fixes the deal so that every betting hand holds 9 and 7 against
 * the ace and the chosen hole card. selectHand and toggle act on the hand under the table's
 * selection, so a test selects before it toggles. Tests set `mark` to the transcript's size just
 * before the step whose speech or sounds they then check.
 */
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace {

using Phrases = std::vector<std::string>;

class InsuranceTest : public RoundTest {
protected:
    // Hand 1 (and hand 2 when it bets) against a dealer's ace with the given hole card.
    void aceUp(int playerMode, bool european, std::array<int, 4> chips, std::array<int, 4> bets,
               const char* hole) {
        // Cards are dealt in rounds: each betting seat's card, then the dealer's; with bets {10,
        // 10, 0, 0} the order is 9s, 9s, As, 7h, 7h and then the hole card, and seats without a
        // bet get none.
        std::vector<std::string> cards;
        for (int round = 0; round < 2; ++round) {
            for (int bet : bets) {
                if (bet > 0) cards.push_back(round == 0 ? "9s" : "7h");
            }
            cards.push_back(round == 0 ? "As" : hole);
        }
        startRound({.playerMode = playerMode,
                    .european = european,
                    .chips = chips,
                    .bets = bets,
                    .cards = cards});
    }
    // Insures or uninsures the hand with the selection on it.
    void toggle() { h->key(vk::Up); }
    // Presses Right until the zero-based selection reaches hand n, since hands here are counted
    // from 1.
    void selectHand(int n) {
        while (game().table.selection != n - 1) h->key(vk::Right);
    }
};

const char* const kOffer = "The dealer has an ace showing, would you like to take insurance?";

TEST_F(InsuranceTest, TakenAndTheAmericanDealerHasBlackjack) {
    aceUp(SinglePlayer, false, {100, 0, 0, 0}, {10, 10, 0, 0}, "Kd");
    ASSERT_EQ(game().flow.mode, Insurance);
    EXPECT_TRUE(heardLine(kOffer));
    EXPECT_TRUE(game().ctl.lblInsurance->Visible);
    EXPECT_TRUE(game().table.isSoft[5]);
    selectHand(1);
    toggle();
    EXPECT_TRUE(game().table.insured[1]);
    EXPECT_TRUE(game().ctl.shpInsurance(0).Visible);
    h->key(vk::Enter);
    EXPECT_EQ(game().flow.mode, Settlement);
    EXPECT_TRUE(heardLine("The dealer has blackjack"));
    EXPECT_EQ(game().ctl.imgCard(10).Picture, game().engine.tempFolder + "Kd.gif");
    EXPECT_EQ(sounds().back().substr(0, 2), "4-");
    EXPECT_TRUE(game().ctl.lblInsurance->Visible) << "settlement hides the banner";
}

TEST_F(InsuranceTest, RefusedAndTheAmericanDealerHasNoBlackjack) {
    aceUp(SinglePlayer, false, {100, 0, 0, 0}, {10, 0, 0, 0}, "5d");
    h->key(vk::Enter);
    EXPECT_TRUE(heardLine("The dealer does not have blackjack"));
    EXPECT_EQ(game().flow.mode, PlayerTurn);
    // The Enter only closes the insurance phase; currentHand moves to 1 after waitForPlayer, when
    // the first hand's turn is announced.
    EXPECT_EQ(game().table.currentHand, 0) << "the Enter is not a decision";
    EXPECT_FALSE(game().ctl.lblInsurance->Visible);
    h->waitForPlayer();
    EXPECT_EQ(game().table.currentHand, 1);
    EXPECT_TRUE(heardLine("the dealer has an ace but does not have blackjack"));
}

TEST_F(InsuranceTest, TheEuropeanDealerChecksNothing) {
    aceUp(SinglePlayer, true, {100, 0, 0, 0}, {10, 0, 0, 0}, "Kd");
    selectHand(1);
    toggle();
    h->key(vk::Enter);
    EXPECT_EQ(game().flow.mode, PlayerTurn);
    EXPECT_FALSE(heardLine("The dealer has blackjack"));
    EXPECT_FALSE(heardLine("The dealer does not have blackjack"));
    EXPECT_TRUE(game().table.insured[1]);
    EXPECT_FALSE(game().ctl.shpInsurance(0).Visible);
}

// In the single-player case 24 chips less the 20 bet leave 4, short of the 5 that insuring one bet
// of 10 takes; in the multiplayer case every seat has bet all it holds, so nothing is left.
TEST_F(InsuranceTest, NobodyCanAffordItAndTheHoleCardIsStillChecked) {
    const struct {
        const char* name;
        int mode;
        std::array<int, 4> chips;
        std::array<int, 4> bets;
        const char* message;
        int modeAfter;  // the round settled: the game goes on, or is over
    } cases[] = {
        {"a pool of 24 with bets of 10 and 10",
         SinglePlayer,
         {24, 0, 0, 0},
         {10, 10, 0, 0},
         "The dealer has an ace showing. At this point, I would normally ask if you wanted to take "
         "insurance. However, as you haven't got enough chips to cover the insurance bet, we'll "
         "play on.",
         RoundOver},
        {"every player bets all their chips",
         MultiPlayer,
         {10, 20, 30, 40},
         {10, 20, 30, 40},
         "The dealer has an ace showing. At this point, I would normally ask if you wanted to take "
         "insurance. However, as no player has enough chips to cover the insurance bet, we'll play "
         "on.",
         OpeningScreen},
    };
    // Each case starts its own round on the same fixture, so the checks below see only that case's
    // speech and mode.
    for (const auto& c : cases) {
        aceUp(c.mode, false, c.chips, c.bets, "Kd");
        EXPECT_TRUE(heardLine(c.message)) << c.name;
        EXPECT_FALSE(heardLine(kOffer)) << c.name;
        // Even with no offer made, the American dealer still looks at the hole card, and the King
        // gives blackjack.
        EXPECT_TRUE(heardLine("The dealer has blackjack")) << c.name;
        EXPECT_EQ(game().flow.mode, c.modeAfter) << c.name;
    }
}

TEST_F(InsuranceTest, TheOfferStandsWhileSomeoneCanAffordIt) {
    // Seats without bets count as able to afford it.
    aceUp(MultiPlayer, false, {12, 100, 100, 100}, {10, 0, 0, 0}, "5d");
    ASSERT_EQ(game().flow.mode, Insurance);
    selectHand(1);
    mark = h->transcript.size();
    toggle();
    h->waitForPlayer();
    EXPECT_FALSE(game().table.insured[1]);
    EXPECT_EQ(heard(), Phrases{"You don't have enough chips to insure this hand"});
    EXPECT_EQ(sounds(), Phrases{"limit.wav"});
    // A seat without a bet may be marked, its report naming no cards.
    mark = h->transcript.size();
    selectHand(2);
    h->waitForPlayer();
    EXPECT_EQ(heard().at(1), "The current bet is 0");
    EXPECT_EQ(heard().at(2), "your cards are  and ");
}

TEST_F(InsuranceTest, EachInsuredHalfComesOutOfTheSamePool) {
    // 30 chips less 20 bet leave 10, just enough for two halves of 5; after both are insured,
    // selecting hand 1 again reports not enough chips.
    aceUp(SinglePlayer, false, {30, 0, 0, 0}, {10, 10, 0, 0}, "5d");
    selectHand(1);
    toggle();
    selectHand(2);
    toggle();
    EXPECT_TRUE(game().table.insured[1]);
    EXPECT_TRUE(game().table.insured[2]);
    mark = h->transcript.size();
    selectHand(1);
    h->waitForPlayer();
    EXPECT_EQ(heard().back(), "You don't have enough chips to insure this hand");
    toggle();
    EXPECT_FALSE(game().table.insured[1]) << "taking insurance off is never refused";
    EXPECT_FALSE(game().ctl.shpInsurance(0).Visible);
}

TEST_F(InsuranceTest, UpWithoutASelectedHandEndsTheTickSilently) {
    aceUp(SinglePlayer, false, {100, 0, 0, 0}, {10, 0, 0, 0}, "5d");
    game().engine.speechQueue = "";
    h->press(vk::Up);
    h->tick();
    EXPECT_FALSE(game().table.insured[1]);
    mark = h->transcript.size();
    h->key(vk::Space);
    h->waitForPlayer();
    EXPECT_EQ(heard().at(0), kOffer) << "Space before any selection repeats the offer";
}

TEST_F(InsuranceTest, TheMarkerSitsOnTheBannersEdgeUnderTheSeat) {
    aceUp(SinglePlayer, false, {100, 0, 0, 0}, {10, 10, 10, 0}, "5d");
    selectHand(3);
    toggle();
    const plat::Control& marker = game().ctl.shpInsurance(2);
    const plat::Control& banner = *game().ctl.lblInsurance;
    const plat::Control& caption = game().ctl.lblPlayer(2);
    // Hand 3 maps to the zero-based marker and caption 2; the marker is centred on the banner's
    // bottom edge and on the caption's centre line.
    EXPECT_FLOAT_EQ(marker.Top + marker.Height / 2, banner.Top + banner.Height);
    EXPECT_FLOAT_EQ(marker.Left + marker.Width / 2, caption.Left + caption.Width / 2);
}

}  // namespace
