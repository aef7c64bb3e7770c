#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "event_guard.h"
#include "platform/window/canvas.h"
#include "platform/window/hold_gate.h"
#include "platform/window/window_gone_watch.h"

class Blackjack;

// The full-screen window: the canvas that shows the form's controls, the
// 100 ms timer that runs the game, and the events handed to the form.
class GameWindow : public QObject {
    Q_OBJECT
public:
    GameWindow(Blackjack& form, plat::HoldGate& gate);
    ~GameWindow() override;
    // Shows the window full-screen and starts the timer; `activate` runs the
    // form's activation the first time (a test that set the game up itself
    // leaves it out).
    void show(bool activate = true);
    plat::Canvas& canvas() { return canvas_; }

    // The window was destroyed by another program on the display: no close
    // was asked for and none can be, and nothing of the game is seen or
    // typed into any more. Called once.
    std::function<void()> onWindowGone;

private:
    void tick();
    // A close that came while the game was held, taken now that it is not.
    void takePendingClose();

    Blackjack& form_;
    plat::HoldGate& gate_;
    // Faults of the window's events go to the game's log.
    EventGuard guard_;
    plat::Canvas canvas_;
    // Watches the canvas; declared after it, so that it stops watching first.
    plat::WindowGoneWatch gone_;
    QTimer engine_;
    bool activated_ = false;
    bool closePending_ = false;
};
