#include "platform/files/file_keeper.h"

#include <unistd.h>

#include "platform/files/fault_log.h"
#include "platform/files/file_read.h"
#include "platform/files/file_write.h"

namespace plat {

namespace {

WriteOutcome outcomeOf(bool written, const WriteError& error) {
    WriteOutcome outcome;
    outcome.written = written;
    if (!written) {
        outcome.error = error.text;
        outcome.errorNumber = error.number;
    }
    return outcome;
}

// An emptied file is emptied for good: its flushed copy goes first, so that
// no start, after a kill at any moment, finds the old game beside the
// emptied file. A kill between the two leaves the file as it was, whole.
bool placeEmptied(const std::string& path, FlushedCopies& copies, WriteError& error) {
    {
        std::lock_guard lock(copies.mutex);
        copies.emptied.insert(path);
        unlink(flushedCopyOf(path).c_str());
    }
    return placeFile(path, "", error);
}

bool placeText(const FileText& file, FlushedCopies& copies, WriteError& error) {
    if (file.bytes.empty()) return placeEmptied(file.path, copies, error);
    if (!placeFile(file.path, file.bytes, error)) return false;
    std::lock_guard lock(copies.mutex);
    copies.emptied.erase(file.path);
    return true;
}

// The copy is written and flushed aside, then renamed into place unless the
// file has been emptied meanwhile.
bool flushText(const FileText& file, FlushedCopies& copies, WriteError& error) {
    const std::string copy = flushedCopyOf(file.path);
    if (file.bytes.empty()) {
        // Nothing to flush but the folder, where the copy went and the empty file came.
        syncFolderOf(file.path);
        return true;
    }
    const std::optional<std::string> temp = writeTemporary(copy, file.bytes, true, error);
    if (!temp) return false;
    {
        std::lock_guard lock(copies.mutex);
        if (copies.emptied.contains(file.path)) {
            unlink(temp->c_str());
            return true;
        }
        if (!renameOver(*temp, copy, error)) return false;
    }
    syncFolderOf(copy);
    return true;
}

}  // namespace

void placeKeepRequest(const KeepRequest& request, SettingsStore& settings, FlushedCopies& copies,
                      KeptState& state) {
    for (const FileText& file : request.files) {
        WriteError error;
        state.files[file.path] = outcomeOf(placeText(file, copies, error), error);
    }
    for (const FaultLine& fault : request.faults) {
        FaultLog(fault.log, FaultLog::kDefaultMaxBytes, [&fault] {
            return fault.when;
        }).write(fault.what, fault.message);
    }
    if (request.settings.empty()) return;
    bool stored = true;
    for (const SettingValue& s : request.settings) {
        stored = settings.SaveSetting(s.app, s.section, s.key, s.value) && stored;
    }
    state.settingsStored = stored;
}

void flushKeepRequest(const KeepRequest& request, FlushedCopies& copies, KeptState& state) {
    for (const FileText& file : request.files) {
        WriteError error;
        if (!flushText(file, copies, error)) state.files[file.path] = outcomeOf(false, error);
    }
}

void writeKeepRequest(const KeepRequest& request, SettingsStore& settings, FlushedCopies& copies,
                      KeptState& state) {
    placeKeepRequest(request, settings, copies, state);
    flushKeepRequest(request, copies, state);
}

}  // namespace plat
