#include "game_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <cstdio>
#include <exception>

#include "flow/blackjack.h"
#include "flow/click_dispatch.h"
#include "platform/resources.h"

namespace {

// Runs one event of the game. A fault inside it is reported and the game goes
// on: an exception must not unwind through the event loop and end the
// program under a player who cannot see what happened.
template <typename F>
void guarded(const char* what, F&& event) {
    try {
        event();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pontivar: %s: %s\n", what, e.what());
    }
}

}  // namespace

GameWindow::GameWindow(Blackjack& form, plat::HoldGate& gate)
    : form_(form), gate_(gate), canvas_(form.ctl.Controls) {
    // No caption bar is shown, but the task switcher and screen readers announce the title.
    canvas_.setWindowTitle(QStringLiteral("Pontivar"));
    canvas_.setWindowIcon(QIcon(QString::fromStdString(plat::embeddedPicture("design", "icon"))));
    canvas_.onKeyDown = [this](int keyCode, int shift) {
        plat::HoldGate::Scope event(gate_);
        guarded("key", [&] {
            form_.Form_KeyDown(keyCode, shift);
            // The open menu list sees the key after the window, as a focused list does.
            if (form_.ctl.lstMenu->Visible) form_.lstMenu_KeyDown(keyCode, shift);
        });
        canvas_.update();
    };
    canvas_.onClick = [this](plat::Control& control, int item) {
        plat::HoldGate::Scope event(gate_);
        guarded("click", [&] { dispatchClick(form_, control.name(), control.index(), item); });
        canvas_.update();
    };
    // What is said or asked in a hold is on the screen while it is said.
    gate_.beforeHold = [this] { canvas_.repaint(); };
    engine_.setInterval(form_.ctl.Engine->Interval);
    engine_.setTimerType(Qt::CoarseTimer);
    connect(&engine_, &QTimer::timeout, this, &GameWindow::tick);
}

GameWindow::~GameWindow() {
    gate_.beforeHold = nullptr;
}

void GameWindow::show(bool activate) {
    // Without a window manager the window would not know the screen's size.
    if (QScreen* screen = QGuiApplication::primaryScreen()) canvas_.setGeometry(screen->geometry());
    canvas_.showFullScreen();
    canvas_.setFocus();
    if (!activated_) {
        activated_ = true;
        if (activate) form_.Form_Activate();
    }
    engine_.start();
}

void GameWindow::tick() {
    // A tick that falls due inside a held event or pause is dropped, as one
    // that falls due during another tick is.
    if (gate_.held()) return;
    plat::HoldGate::Scope event(gate_);
    guarded("tick", [&] { form_.Engine_Timer(); });
    canvas_.update();
}
