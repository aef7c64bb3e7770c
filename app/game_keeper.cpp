#include "game_keeper.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <cstdlib>
#include <thread>

#include "flow/blackjack.h"
#include "program_end.h"

namespace {

// The game to keep when the program is ended from inside the window system's
// own code: when the display goes (the X server ends at logout without a
// session manager) Qt ends the program with exit() on the spot, and only a
// handler run by exit() is left to keep the game. Null once the keeper is gone,
// so that a program ending as it should keeps nothing twice.
Blackjack* formToKeep = nullptr;
std::thread::id gameThread;
// What Qt ends the program with when the display goes.
constexpr int kDisplayGoneStatus = 1;

// An end that cannot wait for the player still leaves word of what it could
// not keep, for whoever helps them read it.
void keep(Blackjack& form) {
    const Blackjack::SaveOutcome saved = form.Form_Unload();
    if (saved.notice.empty()) return;
    form.logFault("end",
                  saved.detail.empty() ? saved.notice : saved.notice + " (" + saved.detail + ")");
}

void keepAtExit() {
    // Another thread ending the program cannot touch the game's state.
    if (formToKeep == nullptr || std::this_thread::get_id() != gameThread) return;
    keep(*formToKeep);
    // What exit() goes on to tear down (Qt's own state, the settings' store
    // among it) may still be in use by the writer, or the sound: the game
    // is kept, nothing else is left to do.
    leaveProgram(*formToKeep, kDisplayGoneStatus);
    endNow(kDisplayGoneStatus);
}

}  // namespace

GameKeeper::GameKeeper(QGuiApplication& app, Blackjack& form) {
    // Emitted once the event loop has returned, so never in the middle of a
    // tick: what is kept is the game as it stood between two of them. (The
    // desktop's question may come inside a held tick; the end comes later.)
    connect(&app, &QCoreApplication::aboutToQuit, this, [&form] { keep(form); });
    connect(&app, &QGuiApplication::commitDataRequest, this,
            [&form](QSessionManager&) { keep(form); });

    static const bool registered = std::atexit(keepAtExit) == 0;
    if (registered) {
        formToKeep = &form;
        gameThread = std::this_thread::get_id();
    }
}

GameKeeper::~GameKeeper() {
    formToKeep = nullptr;
}
