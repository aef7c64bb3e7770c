#pragma once

#include <optional>
#include <string>
#include <vector>

#include "table/table_state.h"

// The two files the game keeps in the player's folder between runs.
inline constexpr const char* kSavedGameFile = "tovrikblackjackgame.tmp";
inline constexpr const char* kPreferencesFile = "tovrikblackjackpreferences.tmp";

// The lines of a file: each ends at CR LF, LF or CR.
std::vector<std::string> splitLines(const std::string& text);

// A number as the game reads one from the start of a line: leading blanks
// skipped, as much of a decimal number as is there (sign, digits, fraction,
// exponent), no number giving 0; rounded to a whole number, halves to even.
// The point is the decimal point whatever the desktop's locale. Nothing when
// the number does not fit in [low, high].
std::optional<long long> readNumber(const std::string& line, long long low, long long high);

// The preferences file's numbers: entries[1] to entries[20] from its first 20
// lines, 0 where it has none. Stops at a number that does not fit 32 bits,
// keeping what was read before it; false then.
bool readPreferenceEntries(const std::string& text, int entries[21]);

// Reads a saved game into `table` line by line, as far as the file is sound:
// what was read before the first fault stays. True only when the whole game
// was read and it can be played. A card that is no card code, a shoe that
// does not hold its decks, or a bet, chip count or tally out of range, is a
// fault.
bool readSavedGame(const std::string& text, TableState& table);

// The files as they are written: every line ends with CR LF.
std::string savedGameText(const TableState& table);
std::string preferencesText(const int entries[21]);

// True for a card code as the shoe holds it: a rank A, 2 to 10, J, Q or K and
// a suit s, h, c or d, in either case.
bool isCardCode(const std::string& code);
