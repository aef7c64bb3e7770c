#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/flushed_copies.h"
#include "platform/files/settings_store.h"

namespace plat {

// A file's new content, to replace the old one whole.
struct FileText {
    std::string path;
    std::string bytes;
    // Given by keep(): which of the file's texts this is.
    Generation generation = 0;
};

// A setting's new value in the settings store.
struct SettingValue {
    std::string app;
    std::string section;
    std::string key;
    std::string value;
};

// A line for the fault log, with the moment the fault was seen. Whoever
// hands it over has written it to standard error already.
struct FaultLine {
    std::string log;
    std::string what;
    std::string message;
    std::chrono::system_clock::time_point when;
};

// What is to be kept: files and settings, each the newest of its kind, and
// fault lines, each added to its log.
struct KeepRequest {
    std::vector<FileText> files;
    std::vector<SettingValue> settings;
    std::vector<FaultLine> faults;
};

// The last flushed copy of a kept file, beside it: what a power cut leaves
// whole when the newest text, put in place without waiting for the disk, did
// not reach it.
inline std::string flushedCopyOf(const std::string& path) {
    return path + ".flushed";
}

// How a write of one of a file's texts went: its placing, or its flush.
struct WriteOutcome {
    bool written = true;
    // The system's reason (ENOSPC, EACCES, EISDIR...) when not written.
    int errorNumber = 0;
    // What failed, with the file's path: for the log and the eye, not the ear.
    std::string error;
    // The text it tells of: an outcome gives way only to one of the same text
    // or a newer one, whichever part of the writing ends last.
    Generation generation = 0;
};

// What the writes made so far have left.
struct KeptState {
    // By path, how the newest text tried of each file went.
    std::map<std::string, WriteOutcome> files;
    // Whether the last settings written were stored.
    bool settingsStored = true;
    // What each part of the writing is still at, work handed over and not
    // done: putting the files in place, flushing them (and adding the fault
    // lines to the log), and storing the settings, which may lie on another
    // disk.
    bool placing = false;
    bool flushing = false;
    bool storing = false;

    // Everything handed over is written, or has failed.
    bool onDisk() const { return !placing && !flushing && !storing; }
};

// The writer's calls to the disk for the files and the log, each named for
// a hook that runs just before it: where a test holds one, or slows them.
enum class DiskCall { PlaceFile, RemoveCopy, WriteCopy, RenameCopy, SyncFolder, AppendLog };
using DiskPause = std::function<void(DiskCall)>;

// Puts each file of the request in place, without waiting for the disk:
// found whole by the next start unless the power is cut.
void placeFiles(const KeepRequest& request, FlushedCopies& copies, KeptState& state,
                const DiskPause& pause = {});
// Of `files`, those that `state` says were put in place: only they may
// become flushed copies, or a copy could be newer than the file beside it,
// which the next start takes when it reads whole.
std::vector<FileText> placedFiles(std::vector<FileText> files, const KeptState& state);
// Flushes what `placeFiles` put in place, each file's text becoming its
// flushed copy on the disk, and appends the fault lines to their logs,
// which are not flushed.
void flushFiles(const KeepRequest& request, FlushedCopies& copies, KeptState& state,
                const DiskPause& pause = {});
// Stores the request's settings in `settings`.
void storeSettings(const KeepRequest& request, SettingsStore& settings, KeptState& state);
// Takes into `state` the outcomes that one part of the writing left in
// `step` for `files`, each only over one of an older text: the newest text's
// outcome is the one told, whichever part ends last.
void takeOutcomes(KeptState& state, const std::vector<FileText>& files, const KeptState& step);
// All three, one after the other, on the caller's thread.
void writeKeepRequest(KeepRequest request, SettingsStore& settings, FlushedCopies& copies,
                      KeptState& state);

// Keeps the game's files. The game hands over what is to be written and goes
// on; the writing may happen beside it.
class FileKeeper {
public:
    virtual ~FileKeeper() = default;
    // Hands `request` over and returns. A text not yet written gives way to a
    // newer one for the same file (and a value to a newer one for the same
    // setting), so that keeps never queue up behind a slow disk.
    virtual void keep(KeepRequest request) = 0;
    // Waits up to `milliseconds` (for good when negative) until every file
    // handed over is in place, found by the next start after a kill, or has
    // failed. True when it is. The flush to the disk may still follow.
    virtual bool waitUntilPlaced(int milliseconds) = 0;
    // What the writes made so far have left; never waits on the disk.
    virtual KeptState state() const = 0;
    // True when every file handed over is in place, found by the next start
    // after a kill, or has failed; never waits on the disk.
    virtual bool placed() const { return true; }
    // As waitUntilPlaced(), until everything handed over is written or has
    // failed: the files placed and flushed, so that a power cut after it
    // loses none of them, the settings stored, and the fault lines added to
    // their log (appended only, never flushed: a power cut may take the last
    // of them). What leaving waits for. Returns the one look at the writer
    // that ended the wait, onDisk() when every part is done, so that what is
    // told of the wait is what ended it, never a later look that a disk
    // answering meanwhile has changed. A part given up on (giveUp()) is not
    // waited for while it is at the work it had then.
    virtual KeptState waitUntilOnDisk(int milliseconds) {
        const bool placed = waitUntilPlaced(milliseconds);
        KeptState look = state();
        look.placing = look.placing || !placed;
        return look;
    }
    // Gives up on each part of the writing still at work: waitUntilOnDisk()
    // no longer waits for the work it has now, however long the disk takes.
    // Work handed over after it is waited for again, with whatever it waits
    // behind: a choice made after a notice gets the bound of the wait that
    // follows. Each part on its own, so that a store that hangs never keeps
    // an end from waiting for the log line that tells of it.
    virtual void giveUp() {}
};

// Writes each request on the spot, on the caller's thread: for the tests and
// the replay runner, where what is kept must be written at once.
class InlineFileKeeper : public FileKeeper {
public:
    explicit InlineFileKeeper(SettingsStore& settings) : settings_(settings) {}
    void keep(KeepRequest request) override {
        ++kept_;
        for (FileText& file : request.files) file.generation = kept_;
        writeKeepRequest(std::move(request), settings_, copies_, state_);
    }
    bool waitUntilPlaced(int) override { return true; }
    KeptState state() const override { return state_; }

private:
    SettingsStore& settings_;
    FlushedCopies copies_;
    Generation kept_ = 0;
    KeptState state_;
};

}  // namespace plat
