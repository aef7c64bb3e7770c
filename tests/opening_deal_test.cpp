/*
 * Tests of the opening deal, run through the RoundTest fixture: each test sets the bets, the
 * European flag and the shoe's cards, starts a round, and then checks the cards each hand holds,
 * the spoken transcript, the totals and flags, and the mode the round reaches. The first test
 * steps the deal one tick at a time. Every seat takes a tick in seat order, but only a seat with a
 * bet takes a card on its tick, and the dealer follows each pass. The other tests start the round
 * in one go with startRound and read what was said from the fixture's mark.
 */
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace {

using Phrases = std::vector<std::string>;

class OpeningDealTest : public RoundTest {};

TEST_F(OpeningDealTest, OneSeatATickInSeatOrderPassingSeatsWithoutABet) {
    h->waitForPlayer();
    Blackjack& g = game();
    g.table.european = false;
    // Only hands 1 and 3 are dealt, as the assertions below show.
    g.table.bet = {10, 0, 10, 0, 0};
    // The shoe counts from 1. With shoePosition at 0, the next card comes from shoe[1], and every
    // card is a five except the one set next.
    for (int i = 1; i <= 52; ++i) g.table.shoe[i] = "5d";
    g.table.shoe[3] = "9c";  // the dealer's up card: no insurance
    g.table.shoePosition = 0;
    g.flow.mode = OpeningScreen;
    g.newround();
    h->waitForPlayer();
    h->key(vk::Enter);
    std::vector<int> positions;
    for (int t = 0; t < 10; ++t) {
        h->tick();
        positions.push_back(g.table.shoePosition);
    }
    // Each entry is the shoe position after a tick. Ticks 1, 3 and 5 deal to hand 1, hand 3 and
    // the dealer, which gives positions 1, 2 and 3. Ticks 2 and 4 pass the seats without a bet and
    // leave the position where it is. Ticks 6 to 10 repeat the pass for the second cards.
    EXPECT_EQ(positions, (std::vector<int>{1, 1, 2, 2, 3, 4, 4, 5, 5, 6}));
    // Each hand holds the shoe positions of its cards, so hand 1's first card is shoe card 1.
    EXPECT_EQ(g.table.hands[1][1], 1);
    EXPECT_EQ(g.table.hands[3][1], 2);
    EXPECT_EQ(g.table.dealerHand[1], 3);
    EXPECT_EQ(g.table.hands[1][2], 4);
    EXPECT_EQ(g.table.hands[3][2], 5);
    EXPECT_EQ(g.table.dealerHand[2], 6);
    EXPECT_EQ(g.table.hands[2][1], 0);
    EXPECT_EQ(g.table.lastCardImage, 10);
    // No ace showing: the insurance check and the first hand's turn came in
    // the tick of the dealer's second card.
    EXPECT_EQ(g.flow.mode, PlayerTurn);
    EXPECT_EQ(g.table.currentHand, 1);
}

TEST_F(OpeningDealTest, TheDealIsAnnouncedCardByCard) {
    // In order the cards go to hand 1, the dealer's up card, hand 1 again and the dealer's hole
    // card.
    startRound({.european = false, .bets = {10, 0, 0, 0}, .cards = {"As", "9c", "Kh", "7d"}});
    Phrases spoken = h->transcript.texts("say-sync", mark);
    // Using min keeps resize from padding a short transcript with empty strings, so a missing
    // phrase fails the comparison by its absence.
    spoken.resize(std::min<size_t>(spoken.size(), 6));
    EXPECT_EQ(spoken, (Phrases{"Dealing the cards", "You get Ace of spades ",
                               "The dealer gets Nine of clubs ", "You get King of hearts ",
                               "The dealer gets a card face down", "You have blackjack"}));
    EXPECT_TRUE(game().table.isBlackjack[1]);
    EXPECT_TRUE(game().table.isSoft[1]);
    // With no hand left in play the hidden card is only turned over.
    EXPECT_TRUE(heardLine("The dealer's hidden card is Seven of diamonds "));
    // The dealer's total is 9 plus 7 once the hole card is turned.
    EXPECT_EQ(game().table.dealerHand[0], 16);
    // The blackjack does not decide: the dealer's turn follows.
    EXPECT_EQ(game().flow.mode, RoundOver);
}

TEST_F(OpeningDealTest, HandsAreNamedByPlayerAndByHand) {
    // With two hands betting, the second phrase said is hand 1's first card. In MultiPlayer mode a
    // hand is named by player.
    startRound({.playerMode = MultiPlayer, .bets = {10, 10, 0, 0}, .cards = {"2s", "3s", "9c"}});
    EXPECT_EQ(h->transcript.texts("say-sync", mark).at(1), "Player 1 gets Two of spades ");
    startRound({.bets = {10, 10, 0, 0}, .cards = {"2s", "3s", "9c"}});
    // Without MultiPlayer, the third phrase is hand 2's first card, and the hand is named by
    // number.
    EXPECT_EQ(h->transcript.texts("say-sync", mark).at(2), "Hand 2 gets Three of spades ");
}

TEST_F(OpeningDealTest, TheEuropeanDealerTakesNoHoleCard) {
    startRound({.european = true, .bets = {10, 0, 0, 0}, .cards = {"2s", "9c", "3s", "Kd"}});
    const Blackjack& g = game();
    // Player, dealer, player takes three cards; the King stays in the shoe.
    EXPECT_EQ(g.table.shoePosition, 3) << "the hole card stays in the shoe";
    EXPECT_EQ(g.table.dealerHand[2], 0);
    // dealerHand[0] holds the total, here only the up card's 9.
    EXPECT_EQ(g.table.dealerHand[0], 9);
    EXPECT_FALSE(g.ctl.imgCard(10).Visible);
    EXPECT_FALSE(heardLine("The dealer gets a card face down"));
}

TEST_F(OpeningDealTest, TotalsAndFlagsOfTheTwoCards) {
    const struct {
        const char* first;
        const char* second;
        int total;
        bool soft;
        bool blackjack;
    } cases[] = {{"As", "Kh", 11, true, true},
                 {"As", "6h", 7, true, false},
                 {"As", "Ad", 2, true, false},
                 {"10s", "Qh", 20, false, false},
                 {"Js", "Ah", 11, true, true}};
    for (const auto& c : cases) {
        // The deal order is hand 1, hand 2, dealer, hand 1, hand 2, dealer, so c.first and
        // c.second are hand 1's two cards.
        startRound({.bets = {10, 10, 0, 0}, .cards = {c.first, "2c", "9c", c.second, "3c", "4c"}});
        EXPECT_EQ(game().table.isSoft[1], c.soft) << c.first << c.second;
        EXPECT_EQ(game().table.isBlackjack[1], c.blackjack) << c.first << c.second;
        // The stored total counts an ace as 1, so As and 6h give 7. A blackjack reads as 21 and
        // not as its count of 11.
        EXPECT_EQ(c.blackjack ? 21 : c.total, hand(1)[0]) << c.first << c.second;
    }
}

TEST_F(OpeningDealTest, WithoutAnimationOnlyTheDealersSecondCardIsHeard) {
    startRound({.european = false,
                .bets = {10, 0, 0, 0},
                .cards = {"2s", "9c", "3s", "Kd"},
                .animation = false});
    // With animation off, a single card sound is heard and the deal is not announced.
    EXPECT_EQ(sounds(), Phrases{"card.wav"});
    EXPECT_FALSE(heardLine("You get Two of spades "));
}

TEST_F(OpeningDealTest, TheHighlightCoversTheSeatBeingDealtAndHidesForTheDealer) {
    // Only hand 2 bets, with a single card in the shoe.
    startRound({.bets = {0, 10, 0, 0}, .cards = {"2s"}});
    // After the deal the turn layout owns the highlight; deal one card by hand.
    Blackjack& g = game();
    g.flow.mode = DealFirstCards;
    g.table.currentHand = 2;
    g.deal();
    // Hand 2's highlight lines up with area index 1, so the areas count from 0.
    EXPECT_FLOAT_EQ(g.ctl.shpSel->Left, g.ctl.shpArea(1).Left);
    EXPECT_EQ(g.ctl.shpSel->DrawMode, 16);
    g.table.currentHand = 5;
    g.deal();
    // With currentHand 5 the highlight is drawn zero wide.
    EXPECT_FLOAT_EQ(g.ctl.shpSel->Width, 0);
}

}  // namespace
