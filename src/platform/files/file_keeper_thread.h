#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "platform/files/file_keeper.h"

namespace plat {

// Keeps the game's files on threads of their own, so that a slow disk (one
// spinning up, a network home, heavy writeback) never holds the game: the
// game hands the texts over and plays on. One thread puts the newest texts
// in place, found whole by the next start after a kill, without waiting for
// the disk; another flushes what was put in place, so that a flush, however
// slow, never holds back the next placing. What is handed over meanwhile
// waits, merged, newest first, for the next turn of each.
class FileKeeperThread : public FileKeeper {
public:
    // One step of the writing: putting in place or flushing.
    using Writer = std::function<void(const KeepRequest&, KeptState&)>;
    // How long the end waits, unless told otherwise, for the threads to
    // finish what was handed over; a disk that hangs longer is left to them.
    static constexpr int kEndWaitMs = 3000;

    struct Steps {
        Writer place;
        Writer flush;  // none: nothing is flushed
        int endWaitMs = kEndWaitMs;
    };
    // The steps to the disk and `settings`.
    static Steps diskSteps(SettingsStore& settings);

    explicit FileKeeperThread(SettingsStore& settings);
    explicit FileKeeperThread(Steps steps);
    // `place` alone, with nothing to flush.
    explicit FileKeeperThread(Writer place);
    // Writes what is still handed over before it ends, waiting endWaitMs at
    // most: threads held by the disk longer are let go, and touch nothing of
    // this keeper but what they share with it.
    ~FileKeeperThread() override;
    FileKeeperThread(const FileKeeperThread&) = delete;
    FileKeeperThread& operator=(const FileKeeperThread&) = delete;

    void keep(KeepRequest request) override;
    bool waitUntilKept(int milliseconds) override;
    KeptState state() const override;
    bool placed() const override;
    bool waitUntilFlushed(int milliseconds) override;

    // What the threads share with the keeper; it lives as long as either.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    int endWaitMs_;
    std::thread placer_;
    std::thread flusher_;
};

}  // namespace plat
