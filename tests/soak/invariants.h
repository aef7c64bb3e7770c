#pragma once

#include <array>
#include <string>
#include <vector>

#include "flow/blackjack.h"

namespace soak {

// What must hold of the game after every step, whatever the player did:
// chips never below 0; bets inside their limits (100 a hand; while betting,
// the pool or the seat's chips; during a round, every stake the table could
// still lose covered by its pool); the shoe holding every card once per deck,
// a fresh deck laid in for a round that ran out holding every card once, and
// the position inside the shoe; the cards on the table taken from distinct
// slots; the phase, hand and selection within their ranges.
// Each broken rule is one line, in words.
std::vector<std::string> tableProblems(const Blackjack& game);

// The money of the table and the phase it stood in, between two steps.
struct Ledger {
    BySeat<int> chips{};
    BySeat<Indexed<int, 1, 3>> tally{};
    int phase = 0;
};

Ledger ledgerOf(const Blackjack& game);

// What one step (a tick, a key, a click) may change: chips only when a round
// is settled, when a hand surrenders (and then only down), or when a new game
// or another number of decks deals every seat 100; the counts of wins, losses
// and draws never go down.
std::vector<std::string> stepProblems(const Ledger& before, const Blackjack& after);

// A phrase given to the voice that carries a fault: nothing to say in it, a
// "-1" or another negative number, or "nan" or "inf" as a word. Empty when the
// phrase is sound.
std::string phraseProblem(const std::string& phrase);

}  // namespace soak
