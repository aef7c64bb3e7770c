// The window paints only what changed, and what it shows is always what a
// paint of the whole table would show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <sstream>

#include "game_fixture.h"
#include "game_window.h"
#include "paint_counter.h"
#include "platform/window/hold_gate.h"

namespace {

void runEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QTest::qWait(10);
}

// The bounding box of the pixels in which two pictures differ.
QRect differences(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
    QRect wrong;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) wrong |= QRect(x, y, 1, 1);
        }
    }
    return wrong;
}

class WindowPaint : public GameTest {};

// After every key, tick and pause of several rounds, the screen (what the
// partial paints left in the window) matches a fresh paint of everything: no
// change was missed, and a part painted alone looks as it does in the whole.
TEST_F(WindowPaint, TheScreenAlwaysShowsWhatAFullPaintWould) {
    plat::Canvas canvas(game().ctl.Controls);
    // Not a whole number of twips a pixel, so that edges round.
    canvas.resize(800, 450);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    std::string step = "start";
    int checks = 0;
    auto check = [&] {
        canvas.showChanges();
        QCoreApplication::processEvents();
        const QImage screen = canvas.screen()->grabWindow(canvas.winId()).toImage();
        const QImage whole = canvas.grab().toImage();
        const QRect wrong = differences(screen.convertToFormat(QImage::Format_RGB32),
                                        whole.convertToFormat(QImage::Format_RGB32));
        std::ostringstream where;
        where << wrong.x() << "," << wrong.y() << " " << wrong.width() << "x" << wrong.height();
        EXPECT_TRUE(wrong.isEmpty()) << "after " << step << ": stale pixels in " << where.str();
        ++checks;
    };
    // The window shows what changed before a pause holds the game.
    h->host.onSleep = [&](int) {
        canvas.showChangesNow();
        check();
    };
    Blackjack& g = game();
    auto key = [&](int code, const char* name) {
        step = name;
        h->key(code);
        check();
        h->waitForPlayer();
        check();
    };

    h->waitForPlayer();
    check();
    key(vk::F1, "F1");
    key(vk::F1, "F1 again");
    key(vk::Escape, "Escape from help");
    key(vk::F8, "F8");
    key(vk::Down, "Down in the options");
    key(vk::Escape, "Escape from the options");
    for (int players : {1, 4}) {
        if (g.flow.mode != OpeningScreen) h->confirm.answer(true);
        key(vk::F9, "F9");
        if (players == 4) key(vk::Right, "Right in the new-game dialog");
        key(vk::Enter, "Enter in the new-game dialog");
        for (int round = 0; round < 3 && g.flow.mode == Betting; ++round) {
            key(vk::Up, "Up on the betting screen");
            key(vk::Enter, "Enter to deal");
            for (int guard = 0; guard < 20; ++guard) {
                if (g.flow.mode == Insurance) {
                    key(vk::Enter, "Enter at insurance");
                } else if (g.flow.mode == PlayerTurn) {
                    const int total = g.table.hands[g.table.currentHand][0];
                    if ((total < 15) != (g.table.selection == 0)) key(vk::Right, "Right");
                    key(vk::Enter, "Enter on a choice");
                } else {
                    break;
                }
            }
            if (g.flow.mode == RoundOver) key(vk::Enter, "Enter after the round");
        }
    }
    EXPECT_GT(checks, 60);
}

TEST_F(WindowPaint, TicksThatChangeNothingPaintNothing) {
    h->waitForPlayer();
    plat::HoldGate gate;
    GameWindow window(game(), gate);
    window.show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.canvas()));
    runEventsFor(150);
    PaintCounter counter(window.canvas());

    // Each tick runs the game (the fake voice never finishes its phrase, so
    // only the first is said) and finds nothing to paint.
    game().engine.speechQueue = "Still here\tunsaid";
    const size_t before = h->transcript.size();
    runEventsFor(450);
    EXPECT_EQ(h->transcript.texts("say", before), std::vector<std::string>{"Still here"});
    EXPECT_EQ(counter.paints, 0);

    // A key that changes the table is painted.
    QTest::keyClick(&window.canvas(), Qt::Key_F1);
    // Taken at the next tick and painted after it, however late a busy
    // machine runs them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints >= 1; }, 10000));
    EXPECT_TRUE(game().ctl.imgHelp->Visible);
}

}  // namespace
