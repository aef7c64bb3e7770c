// A long game over the test harness, shown by the real canvas: the memory it
// holds once every screen and picture has been seen many times.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "harness/harness.h"
#include "platform/window/canvas.h"
#include "process_figures.h"
#include "window_runs.h"

namespace bench {

int runLongGame(int rounds) {
    harness::Harness h;
    h.host.timerSeconds = 4321;
    h.start();
    plat::Canvas canvas(h.form->ctl.Controls);
    if (QScreen* screen = QGuiApplication::primaryScreen()) canvas.setGeometry(screen->geometry());
    canvas.showFullScreen();
    Blackjack& g = *h.form;

    // After each key and each wait, the window shows what changed, as the
    // real window does after every event.
    auto present = [&] {
        canvas.showChanges();
        QCoreApplication::processEvents();
    };
    auto key = [&](int code) {
        h.key(code);
        present();
        h.waitForPlayer();
        present();
    };
    auto startGame = [&] {
        if (g.flow.mode != OpeningScreen) h.confirm.answer(true);
        key(vk::F9);
        key(vk::Enter);
    };

    h.tick();
    h.waitForPlayer();
    present();
    int played = 0;
    while (played < rounds) {
        if (g.flow.mode != Betting) startGame();
        if (g.flow.mode != Betting) {
            std::fprintf(stderr, "no betting screen after a new game (phase %d)\n", g.flow.mode);
            return 1;
        }
        // Every help page and the options now and then, so that every
        // picture of the game passes through the window.
        if (played % 25 == 0) {
            for (int page = 0; page < 10; ++page) key(vk::F1);
            key(vk::Escape);
            key(vk::F8);
            key(vk::Down);
            key(vk::Escape);
        }
        if (g.table.bet[1] == 0) key(vk::Up);
        key(vk::Enter);
        for (int guard = 0; guard < 50; ++guard) {
            if (g.flow.mode == Insurance) {
                key(vk::Enter);
            } else if (g.flow.mode == PlayerTurn && g.table.currentHand >= 1 &&
                       g.table.currentHand <= 4) {
                const int want = g.table.hands[g.table.currentHand][0] < 15 ? 0 : 1;
                for (int presses = 0; g.table.selection != want && presses < 6; ++presses) {
                    key(vk::Right);
                }
                key(vk::Enter);
            } else {
                break;
            }
        }
        ++played;
        if (g.flow.mode == RoundOver) key(vk::Enter);
    }
    std::printf("long_game_rounds %d\n", played);
    std::printf("rss_long_game_mib %.1f\n", residentMiB());
    std::printf("peak_rss_long_game_mib %.1f\n", peakResidentMiB());

    return 0;
}

}  // namespace bench
