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

// Runs `pause` before a call to the disk, when there is one.
void before(const DiskPause& pause, DiskCall call) {
    if (pause) pause(call);
}

// An emptied file is emptied for good: its flushed copy goes first, so that
// no start, after a kill at any moment, finds the old game beside the
// emptied file. A kill between the two leaves the file as it was, whole. A
// copy that cannot go fails the emptying, the file left as it was: emptied
// beside its old copy, the file would give way to it at the next start.
bool placeEmptied(const FileText& file, FlushedCopies& copies, const DiskPause& pause,
                  WriteError& error) {
    const std::string copy = flushedCopyOf(file.path);
    copies.beginEmptying(file.path, file.generation);
    before(pause, DiskCall::RemoveCopy);
    if (unlink(copy.c_str()) != 0 && errno != ENOENT) {
        error.number = errno;
        error.text = "cannot remove " + copy + ": " + std::strerror(error.number);
        return false;
    }
    before(pause, DiskCall::PlaceFile);
    return placeFile(file.path, "", error);
}

bool placeText(const FileText& file, FlushedCopies& copies, const DiskPause& pause,
               WriteError& error) {
    if (file.bytes.empty()) return placeEmptied(file, copies, pause, error);
    before(pause, DiskCall::PlaceFile);
    return placeFile(file.path, file.bytes, error);
}

// The copy is written and flushed aside, then renamed into place unless the
// file has been emptied since its text came.
bool flushText(const FileText& file, FlushedCopies& copies, const DiskPause& pause,
               WriteError& error) {
    if (file.bytes.empty()) {
        // Nothing to flush but the folder, where the copy went and the empty file came.
        before(pause, DiskCall::SyncFolder);
        syncFolderOf(file.path);
        return true;
    }
    const std::string copy = flushedCopyOf(file.path);
    before(pause, DiskCall::WriteCopy);
    const std::optional<std::string> temp = writeTemporary(copy, file.bytes, true, error);
    if (!temp) return false;
    if (!copies.beginRename(file.path, file.generation)) {
        // Nothing of this text is left to write: a newer one tells how the file went.
        unlink(temp->c_str());
        return true;
    }
    before(pause, DiskCall::RenameCopy);
    const bool renamed = renameOver(*temp, copy, error);
    copies.endRename(file.path);
    if (!renamed) return false;
    before(pause, DiskCall::SyncFolder);
    syncFolderOf(copy);
    return true;
}

}  // namespace

void placeFiles(const KeepRequest& request, FlushedCopies& copies, KeptState& state,
                const DiskPause& pause) {
    for (const FileText& file : request.files) {
        WriteError error;
        state.files[file.path] = outcomeOf(placeText(file, copies, pause, error), error);
    }
}

std::vector<FileText> placedFiles(std::vector<FileText> files, const KeptState& state) {
    std::erase_if(files, [&state](const FileText& file) {
        const auto outcome = state.files.find(file.path);
        return outcome == state.files.end() || !outcome->second.written;
    });
    return files;
}

void flushFiles(const KeepRequest& request, FlushedCopies& copies, KeptState& state,
                const DiskPause& pause) {
    for (const FileText& file : request.files) {
        WriteError error;
        state.files[file.path] = outcomeOf(flushText(file, copies, pause, error), error);
    }
    for (const FaultLine& fault : request.faults) {
        before(pause, DiskCall::AppendLog);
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

void takeOutcomes(KeptState& state, const std::vector<FileText>& files, const KeptState& step) {
    for (const FileText& file : files) {
        const auto outcome = step.files.find(file.path);
        if (outcome == step.files.end()) continue;
        const auto [kept, first] = state.files.try_emplace(file.path);
        if (!first && kept->second.generation > file.generation) continue;
        kept->second = outcome->second;
        kept->second.generation = file.generation;
    }
}

void writeKeepRequest(KeepRequest request, SettingsStore& settings, FlushedCopies& copies,
                      KeptState& state) {
    KeptState placing;
    placeFiles(request, copies, placing);
    takeOutcomes(state, request.files, placing);
    request.files = placedFiles(std::move(request.files), placing);
    KeptState flushing;
    flushFiles(request, copies, flushing);
    takeOutcomes(state, request.files, flushing);
    storeSettings(request, settings, state);
}

}  // namespace plat
