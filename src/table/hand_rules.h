#pragma once

#include "table/table_state.h"

// The row of a hand: one of the four, or the dealer's for kDealer.
HandRow& handRow(TableState& table, int hand);
const HandRow& handRow(const TableState& table, int hand);

// A row holds twelve cards; no hand is ever offered a thirteenth.
bool handIsFull(const TableState& table, int hand);

// The next hand after `after` that holds a bet, or kDealer when none is left.
int nextHandWithBet(const TableState& table, int after);

// A drawn card from a slot of the shoe added to a hand: its value to the
// total; an ace makes the hand soft until the total passes 11.
void addDrawnCard(TableState& table, int hand, int shoeIndex);

// A card of the opening deal: the first goes to the row's first column; the
// second makes the two-card total, soft with an ace, a blackjack with an ace
// and a ten. In Europe the dealer takes no second card now: it is put back
// as the next card of the shoe.
void placeOpeningCard(TableState& table, int hand, int shoeIndex, bool second);

// The dealer's second card at the dealer's turn: in Europe the card just
// dealt (`shoeIndex`), elsewhere the hole card already in the row. A soft 11
// on it is a blackjack.
void completeDealerHand(TableState& table, int shoeIndex);

// The choices offered to a hand, as the number of the last one (hit 0,
// stand 1, double 2, surrender 3, split 4): split only on a first pair of
// cards of one value, hit and stand only once a third card is drawn or the
// hand is split.
int lastChoiceOffered(const TableState& table, int hand);

// A soft hand whose total (aces as 1) has passed 11 can no longer count an
// ace as 11.
void settleSoftness(TableState& table, int hand);

// A pair split into two hands played one after the other: the second card
// waits in the second half while the first half is played from its first
// card alone.
void splitPair(TableState& table, int hand);

// A soft total that counts its ace as 11 at 21 or under, as a hand that stands
// or doubles does.
void countAceHigh(TableState& table, int hand);

// The first half of a split hand stood: it is put aside and the second half
// becomes the hand in play. False when there is no second half to play.
bool playSecondHalf(TableState& table, int hand);

// A surrendered hand gives up half its bet, rounded half to even, and counts
// as a loss; its total becomes 0, which settles it as surrendered.
void surrenderHand(TableState& table, int hand);
