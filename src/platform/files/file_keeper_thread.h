#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/files/file_keeper.h"

namespace plat {

// Keeps the game's files on a thread of its own, so that a slow disk (one
// spinning up, a network home, heavy writeback) never holds the game: the
// game hands the texts over and plays on. One request is written at a time;
// what is handed over meanwhile waits, merged, newest first, for the next.
class FileKeeperThread : public FileKeeper {
public:
    // How a request is written: by default to the disk and `settings`.
    using Writer = std::function<void(const KeepRequest&, KeptState&)>;

    explicit FileKeeperThread(SettingsStore& settings);
    explicit FileKeeperThread(Writer writer);
    // Writes what is still handed over before it ends.
    ~FileKeeperThread() override;
    FileKeeperThread(const FileKeeperThread&) = delete;
    FileKeeperThread& operator=(const FileKeeperThread&) = delete;

    void keep(KeepRequest request) override;
    bool waitUntilKept(int milliseconds) override;
    KeptState state() const override;

private:
    void run();
    bool idle() const { return !handedOver_ && !writing_; }

    Writer write_;
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable kept_;
    KeepRequest pending_;
    bool handedOver_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    KeptState state_;
    // Last, so that it starts once all the rest is in place.
    std::thread thread_;
};

}  // namespace plat
