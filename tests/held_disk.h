#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/files/file_keeper.h"

// A disk that takes no write until it is let go: what a slow disk (one
// spinning up, a network home) does to whoever waits on it.
struct HeldDisk {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    std::vector<plat::KeepRequest> written;

    // Waits until the disk is let go, then takes `request`.
    void write(const plat::KeepRequest& request) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return released; });
        written.push_back(request);
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
};
