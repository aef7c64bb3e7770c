#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "flow/blackjack.h"
#include "flow/saved_files.h"
#include "platform/files/file_keeper.h"
#include "platform/files/file_read.h"

namespace {

// Far more than either file ever holds; a larger file is read no further.
constexpr size_t kMaxFileBytes = 1 << 20;

bool fits16(int v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

// A save killed half-way leaves its private temporary beside the file it was
// to replace, or beside that file's flushed copy, named as
// plat::writeTemporary names them: the file's name, ".new-" and six letters
// or digits. Only such regular files go, never the saved files themselves.
void removeUnfinishedSaves(const std::string& folder) {
    namespace fs = std::filesystem;
    auto letterOrDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool unfinished = false;
        for (const std::string& file :
             {std::string(kSavedGameFile), std::string(kPreferencesFile),
              plat::flushedCopyOf(kSavedGameFile), plat::flushedCopyOf(kPreferencesFile)}) {
            const std::string prefix = file + ".new-";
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

// The newest text of a kept file when it is whole. The newest is put in
// place before it reaches the disk, so a power cut may leave it short, empty
// or garbled; its last flushed copy, kept beside it, is whole then. Without
// a whole text, the newest as it is, to be read as far as it goes. A file
// that cannot be read gives way to its copy too; a file removed is gone with
// its copy: whoever removed it wanted no game back.
std::optional<std::string> newestWholeText(const std::string& path,
                                           const std::function<bool(const std::string&)>& whole) {
    bool unreadable = false;
    std::optional<std::string> newest = plat::readSmallFile(path, kMaxFileBytes, unreadable);
    if (newest ? whole(*newest) : !unreadable) return newest;
    std::optional<std::string> flushed =
        plat::readSmallFile(plat::flushedCopyOf(path), kMaxFileBytes);
    if (flushed && whole(*flushed)) return flushed;
    return newest;
}

// Every line ends as written, with no stray bytes: an emptied file is whole
// only when no copy holds anything better.
bool wholePreferences(const std::string& text) {
    int entries[21];
    return !text.empty() && (text.back() == '\n' || text.back() == '\r') &&
           text.find('\0') == std::string::npos && readPreferenceEntries(text, entries);
}

bool wholeGame(const std::string& text) {
    TableState scratch;
    return readSavedGame(text, scratch);
}

}  // namespace

void Blackjack::readPreferences() {
    // The first of the game's files that start-up reads: the moment to clear
    // away what an earlier run's save, cut short, left beside them.
    removeUnfinishedSaves(engine.tempFolder);
    std::optional<std::string> text =
        newestWholeText(engine.tempFolder + kPreferencesFile, wholePreferences);
    if (!text) return;
    int* entry = flow.preferences;
    if (!readPreferenceEntries(*text, entry)) return;

    // Each entry is taken as a 16-bit number where it is used; one that does
    // not fit ends the reading, keeping what was applied before it.
    if (!fits16(entry[VoiceNumber])) return;
    if (entry[VoiceNumber] >= 1 && entry[VoiceNumber] < svc.voice->Count()) {
        engine.voiceIndex = entry[VoiceNumber];
        svc.voice->selectVoice(entry[VoiceNumber] - 1);
    }
    if (!fits16(entry[SpeechRate])) return;
    if (entry[SpeechRate] >= 1 && entry[SpeechRate] <= 5) {
        engine.speechSpeed = entry[SpeechRate];
        svc.voice->setRate(entry[SpeechRate]);
    }
    if (!fits16(entry[PlayerCount])) return;
    table.playerMode =
        entry[PlayerCount] >= 1 && entry[PlayerCount] <= 4 ? entry[PlayerCount] : SinglePlayer;
    entry[PlayerCount] = table.playerMode;
    if (!fits16(entry[RulesVersion])) return;
    const int version = entry[RulesVersion] == 1 ? 1 : 0;
    table.european = version == 0;
    entry[RulesVersion] = version;
    if (!fits16(entry[DeckCount])) return;
    table.deckCount = entry[DeckCount] >= 1 && entry[DeckCount] <= 6 ? entry[DeckCount] : 1;
    entry[DeckCount] = table.deckCount;
    flow.menuOption[1][2] = table.european ? 0 : 1;
    flow.menuOption[2][2] = table.deckCount - 1;
    if (!fits16(entry[AnimationOff])) return;
    // Any value but 0 means off: the page has only the two values.
    flow.menuOption[3][2] = entry[AnimationOff] == 0 ? 0 : 1;
    if (!fits16(entry[EffectsOff])) return;
    flow.menuOption[4][2] = entry[EffectsOff] == 0 ? 0 : 1;
}

void Blackjack::getresume() {
    flow.canResume = false;
    flow.savedGameDamaged = false;
    std::optional<std::string> text =
        newestWholeText(engine.tempFolder + kSavedGameFile, wholeGame);
    if (!text) return;
    flow.canResume = readSavedGame(*text, table);
    // An empty file is a game left with its files emptied, not a damaged one.
    flow.savedGameDamaged = !flow.canResume && !text->empty();
}
