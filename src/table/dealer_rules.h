#pragma once

#include "table/table_state.h"

// A hand the dealer must play against (hand 1 to 4): it has a bet and
// something standing at 21 or less that is not a blackjack. A surrendered
// hand, at 0, is live. A split hand counts its first half too, so a standing
// first half still meets the dealer after a bust second.
bool isLiveHand(const TableState& table, int hand);

// The number of live hands among the four.
int liveHandCount(const TableState& table);

// The dealer's total (aces as 1) as it stands from here on: a soft 7 to 11
// counts its ace as 11.
int softConvertedTotal(int total, bool soft);

// The dealer stands on 17 or more, and on a row that holds no more cards.
bool dealerMustDraw(const HandRow& dealer);

// The dealer's total is 17 or more and no hand with a bet, nor a split
// hand's first half, reaches it at 21 or less: the house has won before
// drawing.
bool houseHasWonBeforeDrawing(const TableState& table);
