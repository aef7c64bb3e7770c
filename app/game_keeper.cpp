#include "game_keeper.h"

#include <QGuiApplication>
#include <QSessionManager>

#include "flow/blackjack.h"

GameKeeper::GameKeeper(QGuiApplication& app, Blackjack& form) {
    // Emitted once the event loop has returned, so never in the middle of a
    // tick: what is kept is the game as it stood between two of them. (The
    // desktop's question may come inside a held tick; the end comes later.)
    connect(&app, &QCoreApplication::aboutToQuit, this, [&form] { form.Form_Unload(); });
    connect(&app, &QGuiApplication::commitDataRequest, this,
            [&form](QSessionManager&) { form.Form_Unload(); });
}
