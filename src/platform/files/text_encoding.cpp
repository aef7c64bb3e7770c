/*
 * Converts Windows-1252 bytes to UTF-8 one byte at a time. Each byte maps to one code point,
 * through kHigh for 0x80 to 0x9F and unchanged otherwise, and appendUtf8 then encodes that code
 * point.
 */
#include "platform/files/text_encoding.h"

namespace plat {

namespace {

// The code points of bytes 0x80 to 0x9F; the rest of the range is Latin-1.
constexpr char32_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Encodes a code point in one, two or three bytes; for example, 0xE9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string fromWindows1252(const std::string& bytes) {
    std::string out;
    // Reserving the input size covers pure ASCII text exactly; a non-ASCII byte grows the output
    // to two or three bytes.
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t c = b;
        if (b >= 0x80 && b <= 0x9F) c = kHigh[b - 0x80];
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace plat
