#include "game_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include "flow/blackjack.h"
#include "flow/click_dispatch.h"
#include "platform/files/resources.h"

GameWindow::GameWindow(Blackjack& form, plat::HoldGate& gate)
    : form_(form), gate_(gate), guard_(form), canvas_(form.ctl.Controls), gone_(canvas_, [this] {
          if (onWindowGone) onWindowGone();
      }) {
    // No caption bar is shown, but the task switcher and screen readers announce the title.
    canvas_.setWindowTitle(QStringLiteral("Pontivar"));
    canvas_.setWindowIcon(QIcon(QString::fromStdString(plat::embeddedPicture("design", "icon"))));
    canvas_.onKeyDown = [this](int keyCode, int shift) {
        plat::HoldGate::Scope event(gate_);
        guard_.run("key", [&] {
            form_.Form_KeyDown(keyCode, shift);
            // The open menu list sees the key after the window, as a focused list does.
            if (form_.ctl.lstMenu->Visible) form_.lstMenu_KeyDown(keyCode, shift);
        });
        canvas_.showChanges();
    };
    canvas_.onClick = [this](plat::Control& control, int item) {
        plat::HoldGate::Scope event(gate_);
        guard_.run("click", [&] { dispatchClick(form_, control.name(), control.index(), item); });
        canvas_.showChanges();
    };
    canvas_.onClose = [this] {
        // A close is no key, so it passes a hold: one that comes while a
        // phrase holds the game in the middle of a tick would keep the game
        // half-way through the tick, and a notice of a failed save would cut
        // that phrase. It is taken once the held event has ended, as a key is.
        if (gate_.held()) {
            closePending_ = true;
            return false;
        }
        plat::HoldGate::Scope event(gate_);
        bool close = true;
        // A fault here must not trap the player in a window that will not
        // close: the game is kept at the end all the same.
        guard_.run("close", [&] { close = form_.Form_QueryUnload(); });
        canvas_.showChanges();
        return close;
    };
    canvas_.onAfterEvent = [this] { takePendingClose(); };
    // What is said or asked in a hold is on the screen while it is said.
    gate_.beforeHold = [this] { canvas_.showChangesNow(); };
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
    {
        plat::HoldGate::Scope event(gate_);
        guard_.run("tick", [&] { form_.Engine_Timer(); });
        canvas_.showChanges();
    }
    takePendingClose();
}

void GameWindow::takePendingClose() {
    if (!closePending_ || gate_.held()) return;
    closePending_ = false;
    canvas_.close();
}
