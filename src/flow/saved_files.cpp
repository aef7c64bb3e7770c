#include "flow/saved_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/rounding.h"
#include "table/shoe.h"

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

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A decimal number as written by readNumber's scan (sign, digits, point,
// digits, exponent), read the same under every locale: the C library's own
// reading follows the desktop's, where "3.5" may stop at the point. Too small
// a number gives 0, too large an infinity, as the C library gives them.
double decimalValue(const std::string& number) {
    const char* first = number.data();
    const char* last = first + number.size();
    if (first != last && *first == '+') ++first;
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc::result_out_of_range) return value;
    // Out of range either way: the power of ten of the first significant digit says which.
    const bool negative = *first == '-';
    const size_t e = number.find_first_of("eE");
    const std::string mantissa = number.substr(0, e);
    long exponent = 0;
    if (e != std::string::npos) {
        const char* digits = number.c_str() + e + 1;
        if (*digits == '+') ++digits;
        std::from_chars(digits, number.c_str() + number.size(), exponent);
    }
    const size_t point = mantissa.find('.');
    const size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string::npos) return 0;
    const size_t unitsPlace = point == std::string::npos ? mantissa.size() : point;
    const long place = firstSignificant < unitsPlace
                           ? static_cast<long>(unitsPlace - firstSignificant) - 1
                           : -static_cast<long>(firstSignificant - unitsPlace);
    if (place + exponent < 0) return negative ? -0.0 : 0.0;
    const double huge = std::numeric_limits<double>::infinity();
    return negative ? -huge : huge;
}

}  // namespace

std::optional<long long> readNumber(const std::string& line, long long low, long long high) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string number;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) number += line[i++];
    size_t digits = 0;
    while (i < line.size() && isDigit(line[i])) {
        number += line[i++];
        ++digits;
    }
    if (i < line.size() && line[i] == '.') {
        number += line[i++];
        while (i < line.size() && isDigit(line[i])) {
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
            while (j < line.size() && isDigit(line[j]) && expDigits < 6) {
                exponent += line[j++];
                ++expDigits;
            }
            if (expDigits > 0) number += exponent;
        }
        value = decimalValue(number);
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
    const char suit = asciiLower(code.back());
    if (suit != 's' && suit != 'h' && suit != 'c' && suit != 'd') return false;
    const std::string rankPart = code.substr(0, code.size() - 1);
    if (rankPart == "10") return true;
    if (rankPart.size() != 1) return false;
    const char r = asciiLower(rankPart[0]);
    return r == 'a' || r == 'j' || r == 'q' || r == 'k' || (r >= '2' && r <= '9');
}

bool readSavedGame(const std::string& text, TableState& table) {
    const std::vector<std::string> lines = splitLines(text);
    size_t next = 0;
    // The next line as a number within its bounds; nothing ends the reading.
    auto number = [&](long long low, long long high) -> std::optional<long long> {
        if (next >= lines.size()) return std::nullopt;
        return readNumber(lines[next++], low, high);
    };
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
    // 0 is a freshly shuffled shoe, left before its first card: a game worth
    // keeping. The mark of a shoe still to be built is written with any number
    // of decks, so it is taken with any: the next round builds the shoe anew.
    if (!position || *position < 0 || (*position > n && *position != kShoeSize)) return false;
    table.shoePosition = static_cast<int>(*position);
    for (int i = 1; i <= n; ++i) {
        if (next >= lines.size()) return false;
        const std::string& card = lines[next++];
        // Cards become picture file names later: nothing but a card code may pass.
        if (!card.empty() && !isCardCode(card)) return false;
        table.shoe[static_cast<size_t>(i)] = card;
    }
    // A game is offered only when it can be played: its shoe must hold its
    // decks, unless it is marked to be built anew before the first card.
    return table.shoePosition == kShoeSize || holdsItsDecks(table);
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
