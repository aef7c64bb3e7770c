#pragma once

#include <string>

#include "flow/blackjack.h"

namespace soak {

// The game as it stood when the player left it with F12, to be compared with
// what the next start reads back.
struct LeftGame {
    TableState table;
    int voiceIndex = 0;
    int speechSpeed = 2;
    // False when the saved files were left empty (F12 with a modifier).
    bool kept = true;
};

LeftGame leftGame(const Blackjack& game, bool kept);

// What the next start got wrong about the game left: the voice settings, the
// offer to resume (a kept game whose shoe was built and whose chips allow play
// is offered, nothing else is), and the chips, bets, counts, kind of game,
// decks and shoe read back. A shoe that ran dry in the round left must be
// remade before the next round. Empty when all is as left.
std::string resumeProblem(const LeftGame& left, const Blackjack& started);

}  // namespace soak
