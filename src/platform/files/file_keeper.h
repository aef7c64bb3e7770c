#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/files/settings_store.h"

namespace plat {

// A file's new content, to replace the old one whole.
struct FileText {
    std::string path;
    std::string bytes;
};

// A setting's new value in the settings store.
struct SettingValue {
    std::string app;
    std::string section;
    std::string key;
    std::string value;
};

// What is to be kept: files and settings, each the newest of its kind.
struct KeepRequest {
    std::vector<FileText> files;
    std::vector<SettingValue> settings;
};

// How the last write of one file went.
struct WriteOutcome {
    bool written = true;
    // The system's reason (ENOSPC, EACCES, EISDIR...) when not written.
    int errorNumber = 0;
    // What failed, with the file's path: for the log and the eye, not the ear.
    std::string error;
};

// What the writes made so far have left.
struct KeptState {
    // By path, the last write tried of each file.
    std::map<std::string, WriteOutcome> files;
    // Whether the last settings written were stored.
    bool settingsStored = true;
};

// Writes the request: each file replaces the old one only once whole and on
// the disk, and the settings go to `settings`. What happened goes to `state`.
void writeKeepRequest(const KeepRequest& request, SettingsStore& settings, KeptState& state);

// Keeps the game's files. The game hands over what is to be written and goes
// on; the writing may happen beside it.
class FileKeeper {
public:
    virtual ~FileKeeper() = default;
    // Hands `request` over and returns. A text not yet written gives way to a
    // newer one for the same file (and a value to a newer one for the same
    // setting), so that keeps never queue up behind a slow disk.
    virtual void keep(KeepRequest request) = 0;
    // Waits up to `milliseconds` (for good when negative) until everything
    // handed over has been written or has failed. True when it has.
    virtual bool waitUntilKept(int milliseconds) = 0;
    // What the writes made so far have left; never waits on the disk.
    virtual KeptState state() const = 0;
};

// Writes each request on the spot, on the caller's thread: for the tests and
// the replay runner, where what is kept must be on the disk at once.
class InlineFileKeeper : public FileKeeper {
public:
    explicit InlineFileKeeper(SettingsStore& settings) : settings_(settings) {}
    void keep(KeepRequest request) override { writeKeepRequest(request, settings_, state_); }
    bool waitUntilKept(int) override { return true; }
    KeptState state() const override { return state_; }

private:
    SettingsStore& settings_;
    KeptState state_;
};

}  // namespace plat
