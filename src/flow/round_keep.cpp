#include "flow/blackjack.h"
#include "platform/fault_log.h"

// An end that runs no handler (a kill, a crash, a power cut, a window system
// that leaves with _exit) would lose the whole session: the game is kept at
// the two points of every round where the table has moved on, so that at
// most the decisions of the round in play are lost, and the cards dealt are
// never dealt again. Silent, like the unload handler's save; a failure does
// not stop the round, the next F12 or close tells the player.
void Blackjack::keepRound() {
    // F12, or the player's choice to leave without saving, had the last word.
    if (ended_) return;
    const SaveOutcome kept = writeSavedFiles(0);
    if (kept.notice.empty()) {
        keepFault_.clear();
        return;
    }
    // A folder that stays unwritable fails at every round: logged once, until
    // a save goes through again.
    if (kept.notice == keepFault_) return;
    keepFault_ = kept.notice;
    plat::FaultLog(plat::faultLogIn(engine.tempFolder)).write("keeping the round", kept.notice);
}
