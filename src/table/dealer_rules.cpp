/*
 * Reads the table state to decide the dealer's turn: which seats still stand against the dealer,
 * when the dealer draws, and when the house wins without drawing.
 */
#include "table/dealer_rules.h"

bool isLiveHand(const TableState& table, int hand) {
    if (table.bet[hand] <= 0) return false;
    if (table.hands[hand][0] <= 21 && !table.isBlackjack[hand]) return true;
    return table.isSplit[hand] && table.splitFirstHalf[hand][0] <= 21;
}

int liveHandCount(const TableState& table) {
    int live = 0;
    for (int i = 1; i <= 4; ++i) {
        if (isLiveHand(table, i)) live += 1;
    }
    return live;
}

// Soft 8 becomes 18, while soft 12 stays 12, because counting the ace as 11 would pass 21.
int softConvertedTotal(int total, bool soft) {
    return soft && total >= 7 && total <= 11 ? total + 10 : total;
}

bool dealerMustDraw(const HandRow& dealer) {
    return dealer[0] < 17 && cardCount(dealer) < 12;
}

bool houseHasWonBeforeDrawing(const TableState& table) {
    const int dealer = table.dealerHand[0];
    if (dealer < 17) return false;
    // A hand only meets the dealer at or above the dealer's total and at 21 or less: against a
    // dealer 19, a 19 or a 20 keeps the turn going, while an 18 or a bust does not.
    auto reaches = [dealer](int total) { return total >= dealer && total <= 21; };
    for (int i = 1; i <= 4; ++i) {
        if (table.bet[i] <= 0) continue;
        if (reaches(table.hands[i][0])) return false;
        if (table.isSplit[i] && reaches(table.splitFirstHalf[i][0])) return false;
    }
    return true;
}
