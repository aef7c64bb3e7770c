#include "platform/files/file_keeper.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
// emptied file. A kill between the two leaves the file as it was, whole. A
// copy that cannot go fails the emptying, the file left as it was: emptied
// beside its old copy, the file would give way to it at the next start.
bool placeEmptied(const std::string& path, FlushedCopies& copies, WriteError& error) {
    {
        std::lock_guard lock(copies.mutex);
        const std::string copy = flushedCopyOf(path);
        if (unlink(copy.c_str()) != 0 && errno != ENOENT) {
            error.number = errno;
            error.text = "cannot remove " + copy + ": " + std::strerror(error.number);
            return false;
        }
        copies.emptied.insert(path);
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

void placeFiles(const KeepRequest& request, FlushedCopies& copies, KeptState& state) {
    for (const FileText& file : request.files) {
        WriteError error;
        state.files[file.path] = outcomeOf(placeText(file, copies, error), error);
    }
}

std::vector<FileText> placedFiles(std::vector<FileText> files, const KeptState& state) {
    std::erase_if(files, [&state](const FileText& file) {
        const auto outcome = state.files.find(file.path);
        return outcome == state.files.end() || !outcome->second.written;
    });
    return files;
}

void flushFiles(const KeepRequest& request, FlushedCopies& copies, KeptState& state) {
    for (const FileText& file : request.files) {
        WriteError error;
        if (!flushText(file, copies, error)) state.files[file.path] = outcomeOf(false, error);
    }
    for (const FaultLine& fault : request.faults) {
        FaultLog(fault.log, FaultLog::kDefaultMaxBytes, [&fault] {
            return fault.when;
        }).write(fault.what, fault.message);
    }
}

void storeSettings(const KeepRequest& request, SettingsStore& settings, KeptState& state) {
    if (request.settings.empty()) return;
    bool stored = true;
    for (const SettingValue& s : request.settings) {
        stored = settings.SaveSetting(s.app, s.section, s.key, s.value) && stored;
    }
    state.settingsStored = stored;
}

void writeKeepRequest(KeepRequest request, SettingsStore& settings, FlushedCopies& copies,
                      KeptState& state) {
    placeFiles(request, copies, state);
    request.files = placedFiles(std::move(request.files), state);
    flushFiles(request, copies, state);
    storeSettings(request, settings, state);
}

}  // namespace plat
