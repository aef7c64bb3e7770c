#pragma once

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/files/file_keeper_thread.h"

// A disk that takes no write until it is let go: what a slow disk (one
// spinning up, a network home) does to whoever waits on it.
struct HeldDisk {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    // Writes begun, held or not.
    int begun = 0;
    std::vector<plat::KeepRequest> written;

    // Waits until the disk is let go, then takes `request`.
    void write(const plat::KeepRequest& request) {
        std::unique_lock lock(mutex);
        ++begun;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        written.push_back(request);
    }
    // Waits until `count` writes have begun.
    void waitUntilBegun(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return begun >= count; });
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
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

// `steps` with each of them held by `disk` first.
inline plat::FileKeeperThread::Steps holdingAll(plat::FileKeeperThread::Steps steps,
                                                HeldDisk& disk) {
    for (plat::FileKeeperThread::Writer* step : {&steps.place, &steps.flush, &steps.store}) {
        *step = heldBy(std::move(*step), disk);
    }
    return steps;
}

// A keeper whose every write waits on `disk`, then goes to the real disk and
// `settings`. The disk is let go before the keeper ends, whatever failed.
struct HeldKeeper {
    explicit HeldKeeper(plat::SettingsStore& settings)
        : keeper(holdingAll(plat::FileKeeperThread::diskSteps(settings), disk)) {}
    ~HeldKeeper() { disk.release(); }
    HeldKeeper(const HeldKeeper&) = delete;
    HeldKeeper& operator=(const HeldKeeper&) = delete;

    HeldDisk disk;
    plat::FileKeeperThread keeper;
};
