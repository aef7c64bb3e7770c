#include "flow/saved_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/rounding.h"

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::optional<long long> readNumber(const std::string& line, long long low, long long high) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string number;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) number += line[i++];
    size_t digits = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
        number += line[i++];
        ++digits;
    }
    if (i < line.size() && line[i] == '.') {
        number += line[i++];
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
            number += line[i++];
            ++digits;
        }
    }
    double value = 0;
    if (digits > 0) {
        if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
            size_t j = i + 1;
            std::string exponent = "e";
            if (j < line.size() && (line[j] == '-' || line[j] == '+')) exponent += line[j++];
            size_t expDigits = 0;
            while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j])) &&
                   expDigits < 6) {
                exponent += line[j++];
                ++expDigits;
            }
            if (expDigits > 0) number += exponent;
        }
        value = std::strtod(number.c_str(), nullptr);
    }
    if (!std::isfinite(value) || value < static_cast<double>(low) - 0.5 ||
        value > static_cast<double>(high) + 0.5) {
        return std::nullopt;
    }
    const long long whole = plat::CInt(value);
    if (whole < low || whole > high) return std::nullopt;
    return whole;
}

bool readPreferenceEntries(const std::string& text, int entries[21]) {
    for (int i = 0; i <= 20; ++i) entries[i] = 0;
    const std::vector<std::string> lines = splitLines(text);
    for (size_t n = 1; n <= 20 && n <= lines.size(); ++n) {
        std::optional<long long> v = readNumber(lines[n - 1], INT32_MIN, INT32_MAX);
        if (!v) return false;
        entries[n] = static_cast<int>(*v);
    }
    return true;
}

bool isCardCode(const std::string& code) {
    if (code.size() < 2 || code.size() > 3) return false;
    const char suit = static_cast<char>(std::tolower(static_cast<unsigned char>(code.back())));
    if (suit != 's' && suit != 'h' && suit != 'c' && suit != 'd') return false;
    const std::string rankPart = code.substr(0, code.size() - 1);
    if (rankPart == "10") return true;
    if (rankPart.size() != 1) return false;
    const char r = static_cast<char>(std::toupper(static_cast<unsigned char>(rankPart[0])));
    return r == 'A' || r == 'J' || r == 'Q' || r == 'K' || (r >= '2' && r <= '9');
}

bool readSavedGame(const std::string& text, TableState& table) {
    const std::vector<std::string> lines = splitLines(text);
    size_t next = 0;
    // The next line as a number within its bounds; nothing ends the reading.
    auto number = [&](long long low, long long high) -> std::optional<long long> {
        if (next >= lines.size()) return std::nullopt;
        return readNumber(lines[next++], low, high);
    };
    constexpr long long kMaxChips = 1000000000;
    for (size_t p = 1; p <= 4; ++p) {
        std::optional<long long> chips = number(0, kMaxChips);
        if (!chips) return false;
        table.chips[p] = static_cast<int>(*chips);
        std::optional<long long> bet = number(0, 100);
        if (!bet) return false;
        table.bet[p] = static_cast<int>(*bet);
        for (size_t kind = 1; kind <= 3; ++kind) {
            std::optional<long long> count = number(0, INT32_MAX);
            if (!count) return false;
            table.tally[p][kind] = static_cast<int>(*count);
        }
    }
    std::optional<long long> mode = number(INT16_MIN, INT16_MAX);
    if (!mode || (*mode != SinglePlayer && *mode != MultiPlayer)) return false;
    table.playerMode = static_cast<int>(*mode);
    std::optional<long long> decks = number(INT16_MIN, INT16_MAX);
    if (!decks || *decks < 1 || *decks > 6) return false;
    table.deckCount = static_cast<int>(*decks);
    // The rules version line is there but not read back: the preferences hold it.
    if (next >= lines.size()) return false;
    ++next;
    const int n = table.deckCount * 52;
    std::optional<long long> position = number(INT16_MIN, INT16_MAX);
    // 0 is a freshly shuffled shoe, left before its first card: a game worth keeping.
    if (!position || *position < 0 || *position > n) return false;
    table.shoePosition = static_cast<int>(*position);
    for (int i = 1; i <= n; ++i) {
        if (next >= lines.size()) return false;
        const std::string& card = lines[next++];
        // Cards become picture file names later: nothing but a card code may pass.
        if (!card.empty() && !isCardCode(card)) return false;
        table.shoe[static_cast<size_t>(i)] = card;
    }
    return true;
}

std::string savedGameText(const TableState& table) {
    std::string out;
    auto line = [&out](const std::string& s) {
        out += s;
        out += "\r\n";
    };
    for (size_t p = 1; p <= 4; ++p) {
        line(std::to_string(table.chips[p]));
        line(std::to_string(table.bet[p]));
        for (size_t kind = 1; kind <= 3; ++kind) line(std::to_string(table.tally[p][kind]));
    }
    line(std::to_string(table.playerMode));
    line(std::to_string(table.deckCount));
    line(table.european ? "True" : "False");
    const int n = std::clamp(table.deckCount, 1, 6) * 52;
    // A shoe run dry in the round being left is saved as used up, so that the
    // resumed game starts from a new one.
    // (The mark of a shoe still to be built is saved as it is.)
    const bool dry =
        table.reshuffleDue || (table.shoePosition > n && table.shoePosition != kShoeSize);
    const int position = dry ? n : table.shoePosition;
    line(std::to_string(position));
    for (int i = 1; i <= n; ++i) line(table.shoe[static_cast<size_t>(i)]);
    return out;
}

std::string preferencesText(const int entries[21]) {
    std::string out;
    for (int i = 1; i <= 20; ++i) out += std::to_string(entries[i]) + "\r\n";
    return out;
}
