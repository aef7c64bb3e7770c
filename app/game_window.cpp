#include "game_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include "flow/blackjack.h"
#include "flow/click_dispatch.h"
#include "platform/resources.h"

GameWindow::GameWindow(Blackjack& form) : form_(form), canvas_(form.ctl.Controls) {
    canvas_.setWindowTitle(QString());
    canvas_.setWindowIcon(QIcon(QString::fromStdString(plat::embeddedPicture("design", "icon"))));
    canvas_.onKeyDown = [this](int keyCode, int shift) {
        form_.Form_KeyDown(keyCode, shift);
        // The open menu list sees the key after the window, as a focused list does.
        if (form_.ctl.lstMenu->Visible) form_.lstMenu_KeyDown(keyCode, shift);
        canvas_.update();
    };
    canvas_.onClick = [this](plat::Control& control, int item) {
        dispatchClick(form_, control.name(), control.index(), item);
        canvas_.update();
    };
    engine_.setInterval(form_.ctl.Engine->Interval);
    engine_.setTimerType(Qt::CoarseTimer);
    connect(&engine_, &QTimer::timeout, this, &GameWindow::tick);
}

void GameWindow::show() {
    // Without a window manager the window would not know the screen's size.
    if (QScreen* screen = QGuiApplication::primaryScreen()) canvas_.setGeometry(screen->geometry());
    canvas_.showFullScreen();
    canvas_.setFocus();
    if (!activated_) {
        activated_ = true;
        form_.Form_Activate();
    }
    engine_.start();
}

void GameWindow::tick() {
    form_.Engine_Timer();
    canvas_.update();
}
