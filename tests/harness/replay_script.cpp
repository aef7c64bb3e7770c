/*
 * Runs a replay script line by line, each line a command with an optional argument: key presses,
 * clicks on named controls, ticks, waits for the player, answers to confirmation boxes, or a dump
 * of the visible layout. Every transcript event is written to `out` as it happens. A malformed
 * line stops the run with status 2. A failed wait or an unanswered confirmation box stops it with
 * 1.
 */
#include "harness/replay_script.h"

#include <istream>
#include <ostream>
#include <string>

#include "harness/control_layout.h"

namespace harness {

namespace {

// Strips spaces, tabs and CRs at both ends, so scripts with CR LF line ends read the same; an
// all-blank string gives "".
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool wholeNumber(const std::string& s, int& value, int maxValue) {
    // Nine digits at most keeps value * 10 within int, since 999999999 fits. Signs, spaces and an
    // empty string are refused.
    if (s.empty() || s.size() > 9) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= maxValue;
}

// "lblBet(0)" to name and index; a plain name gives index -1.
bool parseControl(const std::string& s, std::string& name, int& index) {
    size_t open = s.find('(');
    if (open == std::string::npos) {
        name = s;
        index = -1;
        return !name.empty();
    }
    // For "lblBet(0)", open is 6 and the digits taken are 9 - 6 - 2 = 1 character, "0". "(3)" and
    // "lblBet()" are refused.
    if (s.back() != ')' || open == 0) return false;
    name = s.substr(0, open);
    return wholeNumber(s.substr(open + 1, s.size() - open - 2), index, 10000);
}

}  // namespace

int runScript(std::istream& script, std::ostream& out, std::ostream& err, Harness& h) {
    // The hook is set before any line runs, so events from the first command already reach `out`.
    h.transcript.onEvent = [&out](const Transcript::Event& e) { out << formatEvent(e) << '\n'; };
    std::string raw;
    int lineNumber = 0;
    auto bad = [&](const std::string& why) {
        err << "line " << lineNumber << ": " << why << ": " << trim(raw) << '\n';
        return 2;
    };
    // Once the program has ended, any lines left are not read, and the run still returns 0.
    while (!h.ended() && std::getline(script, raw)) {
        ++lineNumber;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        size_t space = line.find(' ');
        std::string command = line.substr(0, space);
        std::string arg = space == std::string::npos ? "" : trim(line.substr(space + 1));

        if (command == "key") {
            int code = 0;
            int shift = 0;
            if (!parseKeyName(arg, code, shift)) return bad("unknown key");
            h.press(code, shift);
        } else if (command == "click") {
            std::string name;
            int index = -1;
            if (!parseControl(arg, name, index) || !h.click(name, index)) {
                return bad("no such control to click");
            }
        } else if (command == "tick") {
            int n = 0;
            if (!wholeNumber(arg, n, 1000000)) return bad("tick needs a number of ticks");
            h.tick(n);
        } else if (command == "wait") {
            if (!arg.empty()) return bad("wait takes nothing");
            if (!h.waitForPlayer(1000)) {
                err << "line " << lineNumber
                    << ": the game did not wait for the player within 1000 ticks\n";
                return 1;
            }
        } else if (command == "answer") {
            if (arg == "OK") {
                h.confirm.answer(true);
            } else if (arg == "Cancel") {
                h.confirm.answer(false);
            } else {
                return bad("answer OK or answer Cancel");
            }
        } else if (command == "layout") {
            if (!arg.empty()) return bad("layout takes nothing");
            for (const LaidOutControl& c :
                 visibleLayout(h.form->ctl.Controls, h.screenWidth, h.screenHeight)) {
                out << formatLayout(c) << '\n';
            }
        } else {
            return bad("unknown command");
        }
        // This is checked after every command, so a run stops as soon as any command leaves a box
        // unanswered.
        if (h.confirm.unanswered()) {
            err << "line " << lineNumber << ": a confirmation box was shown with no answer given\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace harness
