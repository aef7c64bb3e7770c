#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "flow/blackjack.h"
#include "flow/saved_files.h"
#include "platform/file_read.h"

namespace {

// Far more than either file ever holds; a larger file is read no further.
constexpr size_t kMaxFileBytes = 1 << 20;

bool fits16(int v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

// A save killed half-way leaves its private temporary beside the file it was
// to replace, named as plat::replaceFile names them: the file's name, ".new-"
// and six letters or digits. Only such regular files go, never the saved
// files themselves.
void removeUnfinishedSaves(const std::string& folder) {
    namespace fs = std::filesystem;
    auto letterOrDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool unfinished = false;
        for (const char* file : {kSavedGameFile, kPreferencesFile}) {
            const std::string prefix = std::string(file) + ".new-";
            if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
                unfinished = std::all_of(name.begin() + static_cast<long>(prefix.size()),
                                         name.end(), letterOrDigit);
            }
        }
        std::error_code typeError;
        if (unfinished && it->symlink_status(typeError).type() == fs::file_type::regular) {
            fs::remove(it->path(), typeError);
        }
    }
}

}  // namespace

void Blackjack::readPreferences() {
    // The first of the game's files that start-up reads: the moment to clear
    // away what an earlier run's save, cut short, left beside them.
    removeUnfinishedSaves(engine.tempFolder);
    std::optional<std::string> text =
        plat::readSmallFile(engine.tempFolder + kPreferencesFile, kMaxFileBytes);
    if (!text) return;
    int* entry = flow.preferences;
    if (!readPreferenceEntries(*text, entry)) return;

    // Each entry is taken as a 16-bit number where it is used; one that does
    // not fit ends the reading, keeping what was applied before it.
    if (!fits16(entry[3])) return;
    if (entry[3] >= 1 && entry[3] < svc.voice->Count()) {
        engine.voiceIndex = entry[3];
        svc.voice->selectVoice(entry[3] - 1);
    }
    if (!fits16(entry[4])) return;
    if (entry[4] >= 1 && entry[4] <= 5) {
        engine.speechSpeed = entry[4];
        svc.voice->setRate(entry[4]);
    }
    if (!fits16(entry[5])) return;
    table.playerMode = entry[5] >= 1 && entry[5] <= 4 ? entry[5] : SinglePlayer;
    entry[5] = table.playerMode;
    if (!fits16(entry[6])) return;
    const int version = entry[6] == 1 ? 1 : 0;
    table.european = version == 0;
    entry[6] = version;
    if (!fits16(entry[7])) return;
    table.deckCount = entry[7] >= 1 && entry[7] <= 6 ? entry[7] : 1;
    entry[7] = table.deckCount;
    flow.menuOption[1][2] = table.european ? 0 : 1;
    flow.menuOption[2][2] = table.deckCount - 1;
    if (!fits16(entry[2])) return;
    // Any value but 0 means off: the page has only the two values.
    flow.menuOption[3][2] = entry[2] == 0 ? 0 : 1;
    if (!fits16(entry[1])) return;
    flow.menuOption[4][2] = entry[1] == 0 ? 0 : 1;
}

void Blackjack::getresume() {
    flow.canResume = false;
    std::optional<std::string> text =
        plat::readSmallFile(engine.tempFolder + kSavedGameFile, kMaxFileBytes);
    if (!text) return;
    flow.canResume = readSavedGame(*text, table);
}
