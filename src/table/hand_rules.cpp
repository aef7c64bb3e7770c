/*
 * Rules over a TableState: reaching a hand's row (1 to 4 for the player, kDealer for the dealer),
 * adding cards while keeping the total and softness right, splitting a pair and moving on to its
 * second half, surrender, and how many choices to offer. Totals count aces as 1, and isSoft marks
 * a hand whose ace could still count 11.
 */
#include "table/hand_rules.h"

#include "platform/rounding.h"
#include "table/shoe.h"

HandRow& handRow(TableState& table, int hand) {
    return hand == kDealer ? table.dealerHand : table.hands[hand];
}

const HandRow& handRow(const TableState& table, int hand) {
    return hand == kDealer ? table.dealerHand : table.hands[hand];
}

bool handIsFull(const TableState& table, int hand) {
    return cardCount(handRow(table, hand)) >= 12;
}

// Returns the first seat after after, from 1 to 4, that has a bet, or kDealer when none is left;
// an after of 0 starts the search at seat 1.
int nextHandWithBet(const TableState& table, int after) {
    for (int h = after + 1; h <= 4; ++h) {
        if (h >= 1 && table.bet[h] > 0) return h;
    }
    return kDealer;
}

void addDrawnCard(TableState& table, int hand, int shoeIndex) {
    HandRow& row = handRow(table, hand);
    const int n = cardCount(row);
    row[static_cast<size_t>(n) + 1] = shoeIndex;
    const int value = cardValue(table, shoeIndex);
    row[0] += value;
    bool& soft = table.isSoft[hand];
    if (value == 1) soft = true;
    if (row[0] > 11) soft = false;
}

// The first card only records its position; the second sets the total, softness and blackjack from
// both cards.
void placeOpeningCard(TableState& table, int hand, int shoeIndex, bool second) {
    HandRow& row = handRow(table, hand);
    if (!second) {
        row[1] = shoeIndex;
        return;
    }
    table.isSoft[hand] = false;
    table.isBlackjack[hand] = false;
    if (hand == kDealer && table.european) {
        // No hole card in Europe: the card stays the next one of the shoe.
        row[0] = cardValue(table, row[1]);
        row[2] = 0;
        table.shoePosition -= 1;
        return;
    }
    row[2] = shoeIndex;
    const int v1 = cardValue(table, row[1]);
    const int v2 = cardValue(table, row[2]);
    row[0] = v1 + v2;
    if (v1 == 1 || v2 == 1) table.isSoft[hand] = true;
    // A blackjack is an ace with a ten-card: one ace and v1 + v2 == 11.
    if (table.isSoft[hand] && v1 + v2 == 11) table.isBlackjack[hand] = true;
}

void completeDealerHand(TableState& table, int shoeIndex) {
    HandRow& row = table.dealerHand;
    if (table.european) {
        row[2] = shoeIndex;
        const int second = cardValue(table, shoeIndex);
        row[0] = cardValue(table, row[1]) + second;
        if (second == 1) table.isSoft[kDealer] = true;
    }
    if (row[0] == 11 && table.isSoft[kDealer]) table.isBlackjack[kDealer] = true;
}

// Returns 1 when the hand has a third card or is split; otherwise 4 for two cards of equal value,
// else 3.
int lastChoiceOffered(const TableState& table, int hand) {
    const HandRow& row = handRow(table, hand);
    if (row[3] != 0 || table.isSplit[hand]) return 1;
    return cardValue(table, row[1]) == cardValue(table, row[2]) ? 4 : 3;
}

void settleSoftness(TableState& table, int hand) {
    if (table.isSoft[hand] && handRow(table, hand)[0] > 11) table.isSoft[hand] = false;
}

// The second card moves to splitSecondHalf, and each half's total restarts from its one card, so 8
// and 8 gives two rows of total 8. Softness is set for the first half only.
void splitPair(TableState& table, int hand) {
    HandRow& row = table.hands[hand];
    table.splitFirstHalf[hand].fill(0);
    table.splitSecondHalf[hand].fill(0);
    table.isSplit[hand] = true;
    table.splitSecondHalf[hand][1] = row[2];
    row[2] = 0;
    row[0] = cardValue(table, row[1]);
    table.splitSecondHalf[hand][0] = cardValue(table, table.splitSecondHalf[hand][1]);
    table.isSoft[hand] = cardValue(table, row[1]) == 1;
}

// Raises a soft total to its ace-high value when that stays within 21: soft 8 becomes 18, while
// soft 12 stays 12.
void countAceHigh(TableState& table, int hand) {
    int& total = table.hands[hand][0];
    if (table.isSoft[hand] && total <= 11) total += 10;
}

// Returns false for a hand that is not split, or when splitFirstHalf already has a second card.
// Otherwise the first half just played is stored and the second half becomes the hand's row.
bool playSecondHalf(TableState& table, int hand) {
    if (!table.isSplit[hand] || table.splitFirstHalf[hand][2] != 0) return false;
    HandRow& row = table.hands[hand];
    table.splitFirstHalf[hand] = row;
    row = table.splitSecondHalf[hand];
    table.isSoft[hand] = cardValue(table, row[1]) == 1;
    return true;
}

void surrenderHand(TableState& table, int hand) {
    // In single-player mode every seat pays from pool 1. The pool is reduced by half the bet,
    // rounded by CInt, so 100 with a bet of 20 becomes 90. The total is then set to 0.
    int& pool = table.chips[table.playerMode == SinglePlayer ? 1 : hand];
    pool = static_cast<int>(plat::CInt(pool - table.bet[hand] / 2.0));
    table.hands[hand][0] = 0;
    countOne(table.tally[hand][2]);
}
