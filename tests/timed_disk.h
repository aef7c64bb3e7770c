#pragma once

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "platform/files/file_keeper.h"

// A writer whose disk is at work until `busyUntil` on the game's clock, and
// then has everything written; a wait moves the clock on as far as it
// waited. Given up while at work, it is not waited for again until it is
// handed more, as the real writer.
struct TimedDisk : plat::FileKeeper {
    static constexpr double kForEver = std::numeric_limits<double>::infinity();

    void keep(plat::KeepRequest request) override {
        handed.push_back(std::move(request));
        givenUp = false;
    }
    bool waitUntilPlaced(int milliseconds) override {
        return waitUntilOnDisk(milliseconds).onDisk();
    }
    plat::KeptState waitUntilOnDisk(int milliseconds) override {
        waits.push_back(milliseconds);
        if (atWork() && !givenUp) *clock = std::min(busyUntil, *clock + milliseconds / 1000.0);
        const plat::KeptState look = state();
        // The disk answers the moment the wait has run out.
        if (!look.onDisk() && std::exchange(answersAfterTheWait, false)) busyUntil = *clock;
        return look;
    }
    void giveUp() override { givenUp = atWork(); }
    plat::KeptState state() const override {
        plat::KeptState state;
        state.placing = atWork();
        return state;
    }
    bool placed() const override { return !atWork(); }
    // Nothing is at work before the game's clock is known: its start.
    bool atWork() const { return clock != nullptr && *clock < busyUntil; }

    // The files of each request handed over, the fault log's lines left out.
    std::vector<std::vector<plat::FileText>> saves() const {
        std::vector<std::vector<plat::FileText>> files;
        for (const plat::KeepRequest& r : handed) {
            if (!r.files.empty()) files.push_back(r.files);
        }
        return files;
    }
    // The fault log's lines handed over, in order.
    std::vector<plat::FaultLine> faults() const {
        std::vector<plat::FaultLine> lines;
        for (const plat::KeepRequest& r : handed) {
            lines.insert(lines.end(), r.faults.begin(), r.faults.end());
        }
        return lines;
    }

    // The game's clock that only runs forward.
    double* clock = nullptr;
    double busyUntil = 0;
    // The next wait that runs out sees the disk at work, which answers at once after it.
    bool answersAfterTheWait = false;
    bool givenUp = false;
    std::vector<plat::KeepRequest> handed;
    std::vector<int> waits;
};
