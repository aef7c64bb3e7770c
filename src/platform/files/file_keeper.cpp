#include "platform/files/file_keeper.h"

#include "platform/files/file_read.h"

namespace plat {

void writeKeepRequest(const KeepRequest& request, SettingsStore& settings, KeptState& state) {
    for (const FileText& file : request.files) {
        WriteOutcome outcome;
        outcome.written = replaceFile(file.path, file.bytes, outcome.error, &outcome.errorNumber);
        state.files[file.path] = outcome;
    }
    if (request.settings.empty()) return;
    bool stored = true;
    for (const SettingValue& s : request.settings) {
        stored = settings.SaveSetting(s.app, s.section, s.key, s.value) && stored;
    }
    state.settingsStored = stored;
}

}  // namespace plat
