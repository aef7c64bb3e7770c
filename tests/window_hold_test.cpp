// The real window with its real 100 ms timer: nothing of the game runs inside
// a held event.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "game_window.h"
#include "paint_counter.h"
#include "platform/window/hold_gate.h"
#include "round_fixture.h"

namespace {

class WindowHold : public RoundTest {
protected:
    // Clicks a control through the window, as the mouse would.
    void clickThroughWindow(GameWindow& window, const plat::Control& target) {
        plat::Canvas& canvas = window.canvas();
        const plat::Control& table = *game().ctl.picbox;
        const QPoint at(
            static_cast<int>((target.Left + target.Width / 2) / table.Width * canvas.width()),
            static_cast<int>((target.Top + target.Height / 2) / table.Height * canvas.height()));
        ASSERT_EQ(canvas.controlAt(at), &target);
        QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, at);
    }
    static void runEventsFor(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) QTest::qWait(10);
    }
};

TEST_F(WindowHold, AClickedChoiceHoldsTheTimerThroughItsPause) {
    startRound({.european = true, .bets = {10, 0, 0, 0}, .cards = {"9s", "9c", "7h"}});
    ASSERT_EQ(game().flow.mode, PlayerTurn);
    ASSERT_TRUE(game().ctl.imgOption(1).Visible);

    plat::HoldGate gate;
    size_t eventsAtPause = 0;
    size_t eventsAfterPause = 0;
    std::string bufferAfterPause;
    int paintsBeforeClick = -1;
    int paintsInPause = -1;
    std::unique_ptr<PaintCounter> counter;
    h->host.onSleep = [&](int ms) {
        eventsAtPause = h->transcript.size();
        QTimer::singleShot(ms / 2, [&] { paintsInPause = counter->paints; });
        gate.sleep(ms);
        eventsAfterPause = h->transcript.size();
        bufferAfterPause = game().flow.keyBuffer;
    };
    GameWindow window(game(), gate);
    window.show(false);
    counter = std::make_unique<PaintCounter>(window.canvas());
    // The first paint of the window is over before the click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.canvas()));
    runEventsFor(50);

    // Stand: the click buffers Enter, says the choice and pauses 500 ms, in
    // which five ticks would fall due.
    paintsBeforeClick = counter->paints;
    clickThroughWindow(window, game().ctl.imgOption(1));
    ASSERT_GT(eventsAtPause, 0U) << "the click did not pause";
    EXPECT_EQ(eventsAfterPause, eventsAtPause) << "a tick ran inside the held click";
    EXPECT_EQ(bufferAfterPause.size(), 2U) << "the Enter was taken inside the held click";
    // The lit choice is on the screen while the game pauses on it.
    // (The lit choice may be drawn by its Refresh or as the pause begins.)
    EXPECT_GT(paintsInPause, paintsBeforeClick) << "the window was not drawn before the pause";

    // Once the click has returned the timer runs again and takes the Enter.
    runEventsFor(350);
    EXPECT_TRUE(game().flow.keyBuffer.empty());
    EXPECT_TRUE(heardLine("You stand on 16"));
}

TEST_F(WindowHold, TheGateIsShutForTheLengthOfAHoldAndOpensAfter) {
    plat::HoldGate gate;
    EXPECT_FALSE(gate.held());
    bool seenHeld = false;
    QTimer::singleShot(20, [&] { seenHeld = gate.held(); });
    bool done = false;
    QTimer::singleShot(60, [&] {
        done = true;
        gate.wake();
    });
    QElapsedTimer clock;
    clock.start();
    // Without wake() the hold would run to its time-out.
    EXPECT_TRUE(gate.holdUntil([&] { return done; }, 30000));
    EXPECT_LT(clock.elapsed(), 15000) << "wake() did not end the hold";
    EXPECT_TRUE(seenHeld);
    EXPECT_FALSE(gate.held());
}

// A leave waiting on the disk takes the keys and closes that come and
// forgets them, where any other hold keeps them for after it: none of them
// may answer a notice said once the wait is over.
TEST_F(WindowHold, AHoldThatDropsInputForgetsKeysAndClosesForGood) {
    plat::HoldGate gate;
    GameWindow window(game(), gate);
    window.show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.canvas()));
    bool closed = true;
    QTimer::singleShot(10, [&] {
        QTest::keyClick(window.canvas().windowHandle(), Qt::Key_F12);
        closed = window.canvas().windowHandle()->close();
    });
    gate.sleepDroppingInput(300);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(game().flow.keyBuffer.empty()) << "the key was taken in the hold";
    runEventsFor(300);
    EXPECT_TRUE(game().flow.keyBuffer.empty());
    EXPECT_FALSE(h->ended()) << "the close was taken after the hold";
    EXPECT_TRUE(window.canvas().isVisible());
}

}  // namespace
