#pragma once

#include <string>

#include "harness/harness.h"
#include "soak/invariants.h"

namespace soak {

// How far the games of a run went.
struct Stats {
    long rounds = 0;        // rounds settled
    long games = 0;         // new games begun
    long roundsInGame = 0;  // rounds settled since the last new game
    long longestGame = 0;   // the most rounds one game has lasted
};

// Plays replay-script lines against a started harness, exactly as the replay
// runner does, and checks the game after every key, click and tick: the
// table's rules, each phrase given to the voice, and that no event failed and
// no fault was shown to the player.
class CheckedPlayer {
public:
    CheckedPlayer(harness::Harness& h, Stats& stats);

    // Runs one line; the first thing found wrong, in words, or empty. A
    // "tick N" line is run a tick at a time and stops at the first fault.
    std::string run(const std::string& line);
    // The game as it stands, checked (also right after start-up).
    std::string check();

    // Ticks of the last "tick N" line that ran before a fault showed.
    int ticksRun() const { return ticksRun_; }
    // Confirmation boxes shown so far.
    long boxesShown() const { return boxes_; }

private:
    std::string runOne(const std::string& line);
    void count();

    harness::Harness& h_;
    Stats& stats_;
    size_t seenEvents_ = 0;
    size_t seenNotices_ = 0;
    long boxes_ = 0;
    int ticksRun_ = 0;
    int lastMode_;
    Ledger ledger_;
};

}  // namespace soak
