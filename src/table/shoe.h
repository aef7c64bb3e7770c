#pragma once

#include <string>
#include <vector>

#include "platform/random_source.h"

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
