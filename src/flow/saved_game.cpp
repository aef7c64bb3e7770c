#include <cstdint>

#include "flow/blackjack.h"
#include "flow/saved_files.h"
#include "platform/file_read.h"

namespace {

// Far more than either file ever holds; a larger file is read no further.
constexpr size_t kMaxFileBytes = 1 << 20;

bool fits16(int v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

}  // namespace

void Blackjack::readPreferences() {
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
