#include "table/hilo_count.h"

#include <algorithm>

#include "table/shoe.h"

namespace {

int hiLoWeight(int value) {
    if (value >= 2 && value <= 6) return 1;
    if (value == 10 || value == 1) return -1;
    return 0;
}

}  // namespace

HiLoCount hiLoCount(const TableState& table) {
    const int n = table.deckCount * 52;
    HiLoCount count{0, n};
    // Before the first shoe is made the position holds the mark of a shoe to
    // remake, and nothing has been dealt; six decks fill the shoe, so there
    // the mark is also the position after its last card.
    if (table.shoePosition == kShoeSize && n != kShoeSize) return count;
    const int dealt = std::min(table.shoePosition, kShoeSize);
    int score = 0;
    for (int i = 1; i <= dealt; ++i) score += hiLoWeight(cardValue(table, i));
    count.score = std::clamp(score, -10, 10);
    count.cardsLeft = std::max(n - table.shoePosition, 0);
    return count;
}
