#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "table/indexed.h"
#include "table/player_mode.h"

// Columns 0 to 12: the total with aces as 1, then the shoe indexes of the cards.
using HandRow = std::array<int, 13>;

constexpr int kShoeSize = 312;

// The most chips a pool holds: what a saved game may bring, and where winnings
// stop, so that every game saved is read back and a round's sums stay far
// inside 32 bits.
constexpr int kMaxChips = 1000000000;

inline void capChips(int& pool) {
    pool = std::min(pool, kMaxChips);
}

// A win, loss or draw counted; a count that a saved game brought at the
// largest 32-bit number stays there.
inline void countOne(int& tally) {
    if (tally < INT32_MAX) tally += 1;
}

// The number of cards in a hand row: its highest column that holds one.
inline int cardCount(const HandRow& row) {
    int n = 0;
    for (size_t c = 1; c <= 12; ++c) {
        if (row[c] != 0) n = static_cast<int>(c);
    }
    return n;
}

// The table: every per-hand quantity indexed by hand number, 1 to 4 for the
// seats and kDealer (5) for the dealer where the dealer has one.
struct TableState {
    BySeat<int> chips{};
    ByHand<int> bet{};
    HandRow dealerHand{};
    ByHand<HandRow> hands{};
    BySeat<HandRow> splitFirstHalf{};
    BySeat<HandRow> splitSecondHalf{};
    // Per hand, wins (1), losses (2) and draws (3).
    BySeat<Indexed<int, 1, 3>> tally{};

    BySeat<bool> insured{};
    ByHand<bool> isSplit{};
    ByHand<bool> isSoft{};
    ByHand<bool> isBlackjack{};
    BySeat<bool> isDoubled{};

    int currentHand = 0;
    bool soloHand = false;
    int selection = -1;
    std::array<int, 13> handImages{};
    int lastCardImage = 0;

    int playerMode = SinglePlayer;
    int deckCount = 1;
    bool european = true;

    // Card codes in dealing order, slots 1 to deckCount * 52 used.
    std::array<std::string, kShoeSize + 1> shoe{};
    // The last card dealt; kShoeSize marks a shoe that must be remade.
    int shoePosition = kShoeSize;
    // The round ran the shoe dry and took cards from a fresh deck laid in
    // the shoe's first slots: the next round must start from a new shoe.
    bool reshuffleDue = false;
    // The last slot of a fresh deck laid in during this shoe, 0 when none.
    int reserveEnd = 0;
};
