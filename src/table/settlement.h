#pragma once

#include <string>

#include "table/indexed.h"
#include "table/table_state.h"

// How a hand's round ended, as its result picture shows it.
enum class Outcome { Draw = 0, Win = 1, Loss = 2 };

// The columns of a hand's tally.
enum TallyColumn : int { NoTally = 0, Wins = 1, Losses = 2, Draws = 3 };

// What settling one hand did.
struct HandSettlement {
    // The hand had a bet and was settled.
    bool settled = false;
    // Chips won (positive) or lost into the pool the hand plays from,
    // insurance included.
    int poolChange = 0;
    // What the dealer says of it.
    std::string phrase;
    Outcome outcome = Outcome::Draw;
    // The column counted; a split hand and a surrender count none.
    TallyColumn counted = NoTally;
};

// Whether the round ended the game.
enum class GameEnd { None, PlayerOutOfChips, EveryoneOutOfChips };

struct RoundSettlement {
    BySeat<HandSettlement> hands;
    GameEnd end = GameEnd::None;
};

// Settles every hand with a bet against the dealer: pays or takes the bets
// and the insurance, counts the win, loss or draw, and says who is out of
// chips. The dealer's soft total is counted high first.
RoundSettlement settleHands(TableState& table);
