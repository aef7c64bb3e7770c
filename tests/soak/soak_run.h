#pragma once

#include <cstdint>
#include <string>

#include "soak/checked_player.h"
#include "soak/session_files.h"

namespace soak {

struct RunOptions {
    uint64_t seed = 1;
    // How long this seed plays, and at most how many steps (0: no limit).
    double seconds = 10;
    long maxSteps = 0;
    // Where a failing seed leaves the replay of its failing session.
    std::string outDir = "soak-failures";
    // The replay runner the written replay.sh calls.
    std::string replayProgram = "pontivar-replay";
    // The files the first start reads, to soak from a given game; none by default.
    StartFiles start;
};

struct RunResult {
    bool failed = false;
    std::string failure;
    // The failing session's folder: replay.script, the files it starts from,
    // replay.sh and failure.txt.
    std::string folder;
    // Playing the written script again from its files showed the same fault.
    bool reproduced = false;
    long steps = 0;
    int sessions = 0;
    Stats stats;
};

// Plays one seed: random keys and clicks, box answers and ticks, game after
// game, leaving with F12 and starting again on the same folder and settings
// so that the saved game is resumed; checks the game after every key, click
// and tick, and every start against the game left. The session being played
// is written to outDir/seed-S as it goes (so that it is there even when a
// sanitizer ends the process) and removed when the seed passes.
RunResult runSeed(const RunOptions& options);

struct CheckResult {
    std::string fault;  // empty when the script ran through clean
    int line = 0;       // the script line after which it showed
};

// Plays a failing session's folder again (its replay.script, from the files
// beside it), checking as the soak does.
CheckResult checkFolder(const std::string& folder);

}  // namespace soak
