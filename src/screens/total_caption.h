#pragma once

#include <string>

#include "table/table_state.h"

// The caption of a seat's total in the dealer's turn: the total or "Bust",
// "BJ" for a blackjack, "*" after a doubled hand; a split hand shows its
// first half on a line above.
inline std::string totalCaption(const TableState& table, int hand) {
    auto shown = [](int total) { return total > 21 ? std::string("Bust") : std::to_string(total); };
    std::string text = table.isBlackjack[hand] ? "BJ" : shown(table.hands[hand][0]);
    if (table.isDoubled[hand]) text += "*";
    if (table.isSplit[hand]) text = shown(table.splitFirstHalf[hand][0]) + "\r" + text;
    return text;
}
