/*
 * Runs replay-script lines against a harness one step at a time and checks the game after each
 * step, returning a description of the first fault found or an empty string. Each line goes
 * through the replay runner. check then scans new transcript events for bad phrases, reports
 * unseen notices, and compares the game with a ledger taken at the previous step. count keeps
 * round and game tallies in the shared Stats by watching mode changes.
 */
#include "soak/checked_player.h"

#include <sstream>
#include <stdexcept>

#include "harness/replay_script.h"
#include "soak/invariants.h"

namespace soak {

CheckedPlayer::CheckedPlayer(harness::Harness& h, Stats& stats)
    : h_(h), stats_(stats), lastMode_(h.form->flow.mode), ledger_(ledgerOf(*h.form)) {}

std::string CheckedPlayer::run(const std::string& line) {
    ticksRun_ = 0;
    const size_t space = line.find(' ');
    // A multi-tick line runs as single ticks so a fault is caught at the tick that caused it, and
    // ticksRun_ includes the failing tick. A bare tick with no count goes to runOne.
    if (line.compare(0, space, "tick") == 0 && space != std::string::npos) {
        const int n = std::stoi(line.substr(space + 1));
        for (int i = 0; i < n && !h_.ended(); ++i) {
            std::string fault = runOne("tick 1");
            ticksRun_ = i + 1;
            if (!fault.empty()) return fault;
        }
        return "";
    }
    return runOne(line);
}

std::string CheckedPlayer::runOne(const std::string& line) {
    std::istringstream script(line);
    std::ostream nowhere(nullptr);
    std::ostringstream refused;
    int status = 0;
    try {
        status = harness::runScript(script, nowhere, refused, h_);
    } catch (const std::exception& e) {
        h_.transcript.onEvent = nullptr;
        return std::string("a fault inside an event: ") + e.what();
    } catch (...) {
        h_.transcript.onEvent = nullptr;
        return "a fault inside an event";
    }
    // The runner leaves its printer behind, aimed at a stream that is gone.
    h_.transcript.onEvent = nullptr;
    // The soak writes only lines the runner takes; a refusal is the soak's own fault.
    if (status == 2) throw std::logic_error("the replay runner refuses " + refused.str());
    if (status != 0) return "a confirmation box was shown with no answer given";
    return check();
}

std::string CheckedPlayer::check() {
    count();
    const auto& events = h_.transcript.events();
    std::string fault;
    for (; seenEvents_ < events.size(); ++seenEvents_) {
        const harness::Transcript::Event& e = events[seenEvents_];
        if (e.kind == "box") boxes_ += 1;
        // The loop goes on past the first fault so that every event is counted once.
        if (!fault.empty() || (e.kind != "say" && e.kind != "say-sync")) continue;
        const std::string problem = phraseProblem(e.text);
        if (!problem.empty()) fault = problem + ": " + harness::formatEvent(e);
    }
    if (!fault.empty()) return fault;
    const auto& notices = h_.confirm.notices;
    // Only one notice is reported per call; the rest wait for later calls.
    if (seenNotices_ < notices.size()) {
        return "the game reported a fault to the player: " + notices[seenNotices_++];
    }
    std::vector<std::string> problems = stepProblems(ledger_, *h_.form);
    // The ledger is renewed before the table checks, so the next step is compared with this one.
    // An early return above leaves the ledger at the earlier step.
    ledger_ = ledgerOf(*h_.form);
    for (const std::string& p : tableProblems(*h_.form)) problems.push_back(p);
    if (!problems.empty()) {
        std::string all = problems.front();
        for (size_t i = 1; i < problems.size(); ++i) all += "; " + problems[i];
        return all;
    }
    return "";
}

void CheckedPlayer::count() {
    const Blackjack& g = *h_.form;
    const int mode = g.flow.mode;
    // A round counts when settlement ends, whether play goes on to the next round or back to the
    // opening screen.
    if (lastMode_ == Settlement && (mode == RoundOver || mode == OpeningScreen)) {
        stats_.rounds += 1;
        stats_.roundsInGame += 1;
        if (stats_.roundsInGame > stats_.longestGame) stats_.longestGame = stats_.roundsInGame;
    }
    // A new game's first betting round starts on a freshly built shoe.
    if (lastMode_ == NewGameDialog && mode == Betting && g.table.shoePosition == 0) {
        stats_.games += 1;
        stats_.roundsInGame = 0;
    }
    lastMode_ = mode;
}

}  // namespace soak
