#include "game_keeper.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <cstdlib>
#include <thread>

#include "event_guard.h"
#include "flow/blackjack.h"
#include "platform/files/fault_log.h"

namespace {

// The game to keep when the program is ended from inside the window system's
// own code: when the display goes (the X server ends at logout without a
// session manager) Qt ends the program with exit() on the spot, and only a
// handler run by exit() is left to keep the game. Null once the keeper is gone,
// so that a program ending as it should keeps nothing twice.
Blackjack* formToKeep = nullptr;
plat::FaultLog* logToKeep = nullptr;
std::thread::id gameThread;

// An end that cannot wait for the player still leaves word of what it could
// not keep, for whoever helps them read it.
void keep(Blackjack& form, plat::FaultLog& log) {
    const Blackjack::SaveOutcome saved = form.Form_Unload();
    if (saved.notice.empty()) return;
    log.write("end",
              saved.detail.empty() ? saved.notice : saved.notice + " (" + saved.detail + ")");
}

void keepAtExit() {
    // Another thread ending the program cannot touch the game's state.
    if (formToKeep != nullptr && std::this_thread::get_id() == gameThread) {
        keep(*formToKeep, *logToKeep);
    }
}

}  // namespace

GameKeeper::GameKeeper(QGuiApplication& app, Blackjack& form)
    : log_(std::make_unique<plat::FaultLog>(faultLogPath(form))) {
    // Emitted once the event loop has returned, so never in the middle of a
    // tick: what is kept is the game as it stood between two of them. (The
    // desktop's question may come inside a held tick; the end comes later.)
    plat::FaultLog& log = *log_;
    connect(&app, &QCoreApplication::aboutToQuit, this, [&form, &log] { keep(form, log); });
    connect(&app, &QGuiApplication::commitDataRequest, this,
            [&form, &log](QSessionManager&) { keep(form, log); });

    static const bool registered = std::atexit(keepAtExit) == 0;
    if (registered) {
        formToKeep = &form;
        logToKeep = log_.get();
        gameThread = std::this_thread::get_id();
    }
}

GameKeeper::~GameKeeper() {
    formToKeep = nullptr;
    logToKeep = nullptr;
}
