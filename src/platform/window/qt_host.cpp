/*
 * Implements Host for the Qt program. Both pauses go to the HoldGate. Timer reads local time of
 * day, Elapsed reads the steady clock, and screen sizes are the primary screen's pixels converted
 * to twips.
 */
#include "platform/window/qt_host.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <chrono>

#include "platform/window/screen_twips.h"

namespace plat {

namespace {

ScreenTwips primaryScreen() {
    QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen, 800x600 pixels is assumed, which gives 12000x9000 twips.
    return s != nullptr ? screenTwips(s->geometry().width(), s->geometry().height())
                        : screenTwips(800, 600);
}

}  // namespace

void QtHost::Sleep(int milliseconds) {
    gate_.sleep(milliseconds);
}

void QtHost::SleepDroppingInput(int milliseconds) {
    gate_.sleepDroppingInput(milliseconds);
}

double QtHost::Timer() {
    // 13:30:15.250 gives 48615.25.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

double QtHost::Elapsed() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int QtHost::screenWidth() const {
    return primaryScreen().width;
}

int QtHost::screenHeight() const {
    return primaryScreen().height;
}

void QtHost::End() {
    // Only the first call queues the quit. The zero-delay timer lets the current event return
    // before the application loop exits.
    if (ended_) return;
    ended_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
}

}  // namespace plat
