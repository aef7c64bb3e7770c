// Feeds arbitrary bytes to the readers of the saved game and the preferences:
// no input may crash them, hang them or read past what they were given, and a
// saved game they accept must come back the same once written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "flow/saved_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    int entries[21];
    readPreferenceEntries(text, entries);
    const std::string prefs = preferencesText(entries);
    int again[21];
    if (!readPreferenceEntries(prefs, again)) std::abort();
    for (int i = 1; i <= 20; ++i) {
        if (again[i] != entries[i]) std::abort();
    }

    TableState table;
    if (readSavedGame(text, table)) {
        const std::string written = savedGameText(table);
        TableState back;
        if (!readSavedGame(written, back)) std::abort();
        if (back.chips != table.chips || back.bet != table.bet || back.tally != table.tally ||
            back.shoe != table.shoe || back.shoePosition != table.shoePosition) {
            std::abort();
        }
    }
    return 0;
}
