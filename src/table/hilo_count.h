#pragma once

#include "table/table_state.h"

// The Hi-Lo count over the cards dealt from the shoe, and the cards left in it.
struct HiLoCount {
    int score = 0;  // -10 to +10
    int cardsLeft = 0;
};

// Every card dealt since the shoe was made, the dealer's hidden card too,
// counts +1 for 2 to 6 and -1 for a ten-valued card or an ace. Reads the
// table without changing it.
HiLoCount hiLoCount(const TableState& table);
