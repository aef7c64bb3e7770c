/*
 * Turns help0.txt to help8.txt into TEXT/HELP0 to HELP8, refusing all but printable ASCII and line
 * ends. It stops at the first file it cannot read, check or write.
 */
#include "help_texts.h"

#include <fstream>
#include <sstream>

namespace {

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

bool writeHelpTexts(const std::string& outDir, const std::string& helpDir, std::string& error) {
    for (int page = 0; page <= 8; ++page) {
        const std::string source = helpDir + "/help" + std::to_string(page) + ".txt";
        std::string text;
        if (!readFile(source, text)) {
            error = "cannot read " + source;
            return false;
        }
        // The game reads these as single-byte text with CR LF line ends; the
        // sources are plain ASCII with LF, so that they diff cleanly.
        std::string out;
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\r') continue;
            // A CR was already dropped, so sources with CR LF ends pass as well.
            if (c == '\t' || byte >= 0x80 || (byte < 0x20 && c != '\n')) {
                error = source + " holds a character the game cannot read aloud";
                return false;
            }
            if (c == '\n') out += '\r';
            out += c;
        }
        // Every trailing line end goes, blank lines too: "Hi\n\n" becomes "Hi\r\n\r\n" and then
        // "Hi".
        while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) {
            out.resize(out.size() - 2);
        }
        const std::string target = outDir + "/TEXT/HELP" + std::to_string(page);
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        file << out;
        // The state after the write covers both a file that could not be opened and a failed
        // write.
        if (!file) {
            error = "cannot write " + target;
            return false;
        }
    }
    return true;
}
