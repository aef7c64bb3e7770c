#pragma once

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/files/file_keeper_thread.h"

// A disk that takes no write until it is let go: what a slow disk (one
// spinning up, a network home) does to whoever waits on it. It may be let go
// for good, or for a number of writes, one by one.
struct HeldDisk {
    std::mutex mutex;
    std::condition_variable changed;
    // Writes let through so far, or to come: all of them once released.
    int allowed = 0;
    // Writes begun, held or not.
    int begun = 0;
    std::vector<plat::KeepRequest> written;

    // Waits until the disk lets this write through.
    void pass() {
        std::unique_lock lock(mutex);
        const int turn = ++begun;
        changed.notify_all();
        changed.wait(lock, [&] { return turn <= allowed; });
    }
    // Waits until the disk lets this write through, then takes `request`.
    void write(const plat::KeepRequest& request) {
        pass();
        std::lock_guard lock(mutex);
        written.push_back(request);
    }
    // Waits until `count` writes have begun.
    void waitUntilBegun(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return begun >= count; });
    }
    // Lets `count` more writes through, held now or to come.
    void letThrough(int count) {
        {
            std::lock_guard lock(mutex);
            allowed = std::min(allowed, std::numeric_limits<int>::max() - count) + count;
        }
        changed.notify_all();
    }
    // Lets every write through from now on.
    void release() { letThrough(std::numeric_limits<int>::max()); }
};

// `step` held by `disk` first: a disk that takes seconds, or for ever, to
// take what that step writes.
inline plat::FileKeeperThread::Writer heldBy(plat::FileKeeperThread::Writer step, HeldDisk& disk) {
    return [&disk, write = std::move(step)](const plat::KeepRequest& r, plat::KeptState& state) {
        disk.write(r);
        write(r, state);
    };
}

// `steps` with every flush held by `disk` first: a disk that puts files in
// place at once but takes seconds, or for ever, to flush them.
inline plat::FileKeeperThread::Steps holdingFlushes(plat::FileKeeperThread::Steps steps,
                                                    HeldDisk& disk) {
    steps.flush = heldBy(std::move(steps.flush), disk);
    return steps;
}

// `steps` with every placing held by `disk` first: a home that hangs on the
// very placing, its flushes and the settings going on at once.
inline plat::FileKeeperThread::Steps holdingPlacings(plat::FileKeeperThread::Steps steps,
                                                     HeldDisk& disk) {
    steps.place = heldBy(std::move(steps.place), disk);
    return steps;
}

// `steps` with each of them held by `disk` first.
inline plat::FileKeeperThread::Steps holdingAll(plat::FileKeeperThread::Steps steps,
                                                HeldDisk& disk) {
    for (plat::FileKeeperThread::Writer* step : {&steps.place, &steps.flush, &steps.store}) {
        *step = heldBy(std::move(*step), disk);
    }
    return steps;
}

// A keeper whose writes wait on `disk` (every one, or those `hold` holds),
// then go to the real disk and `settings`. The disk is let go before the
// keeper ends, whatever failed.
struct HeldKeeper {
    using Hold = plat::FileKeeperThread::Steps (*)(plat::FileKeeperThread::Steps, HeldDisk&);
    explicit HeldKeeper(plat::SettingsStore& settings, Hold hold = holdingAll)
        : keeper(hold(plat::FileKeeperThread::diskSteps(settings), disk)) {}
    ~HeldKeeper() { disk.release(); }
    HeldKeeper(const HeldKeeper&) = delete;
    HeldKeeper& operator=(const HeldKeeper&) = delete;

    HeldDisk disk;
    plat::FileKeeperThread keeper;
};

// A disk that holds each call of the kind `held` that the writer makes to it
// until `disk` lets it through; its other calls go at once.
inline plat::DiskPause holdingCall(plat::DiskCall held, HeldDisk& disk) {
    return [held, &disk](plat::DiskCall call) {
        if (call == held) disk.pass();
    };
}
