#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "platform/files/file_keeper.h"

namespace plat {

// Keeps the game's files on threads of their own, so that a slow disk (one
// spinning up, a network home, heavy writeback) never holds the game: the
// game hands the texts over and plays on. A placer puts the newest texts in
// place, found whole by the next start after a kill, without waiting for the
// disk; a flusher then flushes what was placed, and appends the fault lines
// to the log, so that a flush, however slow, never holds back the next
// placing (only an emptying waits, for a rename of the copy under way). The
// settings go to their store on a thread of their own: it may lie on another
// disk, and a slow one must hold back neither. What is handed over meanwhile
// waits, merged, newest first, for each thread's next turn. No lock is held
// across a call to the disk: the game's waits and looks at the state wait
// only on the disk calls they are about.
class FileKeeperThread : public FileKeeper {
public:
    // One step of the writing, on its own thread: placing, flushing or storing.
    using Writer = std::function<void(const KeepRequest&, KeptState&)>;
    struct Steps {
        Writer place;
        Writer flush;
        Writer store;
    };
    // The steps to the disk and `settings`; `pause` runs before each call to
    // the disk for the files and the log.
    static Steps diskSteps(SettingsStore& settings, DiskPause pause = {});

    explicit FileKeeperThread(SettingsStore& settings);
    explicit FileKeeperThread(Steps steps);
    // Writes what is still handed over, however long the disk takes, and
    // ends the threads. The program never ends it while the disk holds it:
    // it leaves with _Exit instead, so that nothing the threads use is torn
    // down under them.
    ~FileKeeperThread() override;
    FileKeeperThread(const FileKeeperThread&) = delete;
    FileKeeperThread& operator=(const FileKeeperThread&) = delete;

    void keep(KeepRequest request) override;
    bool waitUntilPlaced(int milliseconds) override;
    KeptState waitUntilOnDisk(int milliseconds) override;
    void giveUp() override;
    KeptState state() const override;
    bool placed() const override;

    struct Shared;

private:
    std::unique_ptr<Shared> shared_;
    std::thread placer_;
    std::thread flusher_;
    std::thread storer_;
};

}  // namespace plat
