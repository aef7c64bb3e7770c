#pragma once

#include <string>
#include <vector>

#include "platform/random_source.h"
#include "table/table_state.h"

// The value of a card code by its first character: ace 1, "2" to "9" their
// digit, ten and court cards 10, anything else (the empty code too) 0.
// Upper-cases the caller's code.
int rank(std::string& x);

// One deck, built spades, clubs, diamonds, hearts from ace to king, then
// shuffled by drawing each card at random from what is left: slots 1 to 52.
std::vector<std::string> shuffledDeck(plat::RandomSource& random);

// The sizes of the six packets a shoe of n cards is riffled in: about a sixth
// each, give or take five, the sixth taking the rest (none when the first five
// claim it all). Draws six fractions.
std::vector<long> packetSizes(int n, plat::RandomSource& random);

// Where a restacked shoe of n cards is cut: 70 to 89 percent of the way down.
long cutPoint(int n, plat::RandomSource& random);

// One riffle of a packet of card codes, each led by a TAB: cut one card short
// of the middle, then dropped from either half at random, card by card.
std::string ripple(const std::string& c, plat::RandomSource& random);

// Clears every hand and lays a new shoe of the table's decks: one shuffled
// deck repeated, cut into six packets, each riffled eight times, restacked
// and cut.
void shuffleShoe(TableState& table, plat::RandomSource& random);

// True when slots 1 to deckCount * 52 of the shoe hold the table's decks and
// nothing else: each of the 52 cards, in either case, once for every deck.
bool holdsItsDecks(const TableState& table);

// The card dealt next, and whether the shoe had run dry so that a fresh deck
// was laid in for it.
struct TakenCard {
    int position = 0;
    bool freshDeck = false;
};

// The next card of the shoe. A round that has used up the shoe goes on with a
// fresh deck laid into free slots, so no card is ever read from outside the
// shoe or dealt twice.
TakenCard takeCard(TableState& table, plat::RandomSource& random);

// The value of the card in a slot of the shoe.
inline int cardValue(const TableState& table, int shoeIndex) {
    std::string code = table.shoe[static_cast<size_t>(shoeIndex)];
    return rank(code);
}
