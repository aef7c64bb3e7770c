#pragma once

#include "snd_synth.h"

// The four families of news the table plays, four variants each so that a
// long game does not repeat one tune. All at 8000 Hz, for 8-bit files.
namespace snd {

// 21 or a blackjack for a player: bright and rising. Variant 1 to 4.
Signal playerGoodNews(int variant);
// The dealer is bust: celebration.
Signal dealerBust(int variant);
// A player is bust: falling and sad.
Signal playerBust(int variant);
// The house wins: low and ominous.
Signal houseWins(int variant);

}  // namespace snd
