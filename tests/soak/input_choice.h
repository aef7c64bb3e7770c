#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "flow/blackjack.h"

namespace soak {

// The soak's only source of chance. The engine's output is fixed by the
// standard, so a seed plays the same game on every machine.
class Dice {
public:
    explicit Dice(uint64_t seed) : engine_(seed) {}
    // 0 to n - 1.
    int below(int n) { return static_cast<int>(engine_() % static_cast<uint64_t>(n)); }
    // True `percent` times in a hundred.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937_64 engine_;
};

// How a player plays for a session. A spreader bets on every seat and a
// hitter splits what it can and takes cards until the hand is done, so that
// now and then a round runs through more cards than the shoe keeps in reserve.
struct Style {
    bool spreader = false;
    bool hitter = false;
};

Style drawStyle(Dice& dice);

// One thing a player might do to the game as it stands, as a line of the
// replay script: a key, more often one the current phase listens to, now and
// then with Shift, Ctrl or Alt held; or a click on a control the player can
// see, delivered to whatever the canvas would hand it to. Empty when the
// click lands on something that takes no clicks.
std::string nextInput(const Blackjack& game, const Style& style, Dice& dice);

// The control a click at (x, y), in twips on the table surface, goes to, as
// the window hands it on: an open list first, then the front-most label,
// picture or shape under the point, else the table surface itself.
const plat::Control* clickTarget(const FormControls& controls, float x, float y);

}  // namespace soak
