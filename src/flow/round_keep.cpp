#include "flow/blackjack.h"
#include "flow/saved_files.h"

// An end that runs no handler (a kill, a crash, a power cut, a window system
// that leaves with _exit) would lose the whole session: the game is kept
// whenever the shoe or the chips move on, so that at most the decisions of
// the card in play are lost, and no card seen is ever dealt again. The texts
// are written beside the game, and so is the fault log: nothing here waits
// on the disk. Silent, like
// the unload handler's save; a failure does not stop the round, the next F12
// or close tells the player.
void Blackjack::keepRound() {
    // F12, or the player's choice to leave without saving, had the last word.
    if (ended_) return;
    if (placementStalled_ && svc.files.placed()) placementStalled_ = false;
    // A disk that let a wait down and has caught up since is waited for again.
    if (writerSilent_ && svc.files.waitUntilOnDisk(0)) writerSilent_ = false;
    svc.files.keep(savedFilesRequest(0, true));
    // What is said from here on may name the card just taken: it waits until
    // this game is in place, unless the disk has already kept it waiting.
    if (!placementStalled_) placementDue_ = true;
    // What the keeps written so far could not write (this one's own, when
    // the disk was quick enough to have it done already).
    const plat::KeptState state = svc.files.state();
    const SaveOutcome kept = outcomeOf(state, false);
    if (kept.notice.empty()) {
        keepFault_.clear();
        return;
    }
    // What failed is written again at the next keep, changed or not.
    const auto preferences = state.files.find(engine.tempFolder + kPreferencesFile);
    if (preferences != state.files.end() && !preferences->second.written) {
        handedPreferences_.clear();
    }
    // A folder that stays unwritable fails at every card: logged once, until
    // a save goes through again.
    if (kept.notice == keepFault_) return;
    keepFault_ = kept.notice;
    std::string message = kept.notice;
    if (!kept.detail.empty()) message += " (" + kept.detail + ")";
    logFault("keeping the round", message);
}
