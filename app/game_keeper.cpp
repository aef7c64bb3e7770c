#include "game_keeper.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <cstdlib>
#include <thread>

#include "flow/blackjack.h"

namespace {

// The game to keep when the program is ended from inside the window system's
// own code: when the display goes (the X server ends at logout without a
// session manager) Qt ends the program with exit() on the spot, and only a
// handler run by exit() is left to keep the game. Null once the keeper is gone,
// so that a program ending as it should keeps nothing twice.
Blackjack* formToKeep = nullptr;
std::thread::id gameThread;

void keepAtExit() {
    // Another thread ending the program cannot touch the game's state.
    if (formToKeep != nullptr && std::this_thread::get_id() == gameThread) {
        formToKeep->Form_Unload();
    }
}

}  // namespace

GameKeeper::GameKeeper(QGuiApplication& app, Blackjack& form) {
    // Emitted once the event loop has returned, so never in the middle of a
    // tick: what is kept is the game as it stood between two of them. (The
    // desktop's question may come inside a held tick; the end comes later.)
    connect(&app, &QCoreApplication::aboutToQuit, this, [&form] { form.Form_Unload(); });
    connect(&app, &QGuiApplication::commitDataRequest, this,
            [&form](QSessionManager&) { form.Form_Unload(); });

    static const bool registered = std::atexit(keepAtExit) == 0;
    if (registered) {
        formToKeep = &form;
        gameThread = std::this_thread::get_id();
    }
}

GameKeeper::~GameKeeper() {
    formToKeep = nullptr;
}
