#pragma once

#include "table/table_state.h"

// What basic strategy tells a hand to do.
enum class Advice { None, Stand, Hit, Surrender, Double, Split };

// What the advice is asked on: card values count an ace 1 and a ten or a
// court card 10, and the total counts every ace as 1.
struct HandFacts {
    int first = 0;
    int second = 0;
    int total = 0;
    bool soft = false;
    bool twoCards = true;
    int up = 0;  // the dealer's first card
};

// The facts of hand 1 to 4 against the dealer's up card, read without
// changing the table.
HandFacts handFacts(const TableState& table, int hand);

// Two cards of one value; any two ten-valued cards make a pair.
bool isPair(const HandFacts& facts);

// The tables, each a chain of rules in which a later rule overrides an
// earlier one. A soft total counts its ace as 1: 8 is soft 18.
Advice pairAdvice(int card, int up);
Advice hardAdvice(int total, int up, bool twoCards);
Advice softAdvice(int total, int up);

// The advice for a hand: its pair, soft or hard table, and doubling only
// while the hand holds two cards.
Advice adviseHand(const HandFacts& facts);

// "stand", "hit", "surrender" or "double"; anything else is "hit".
const char* adviceWord(Advice advice);

// The sentence on the chance that the next card busts a hand of this total
// (aces as 1), or an empty one when it cannot bust or is bust already.
const char* bustChance(int total);
