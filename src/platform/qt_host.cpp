/*
 * Gives the game the wall clock, the primary screen's size in twips and a program end that is
 * posted to the event loop only once.
 */
#include "platform/qt_host.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>
#include <QTimer>

namespace plat {

namespace {
constexpr int kTwipsPerPixel = 15;
}

void QtHost::Sleep(int milliseconds) {
    gate_.sleep(milliseconds);
}

double QtHost::Timer() {
    // Seconds since midnight, with milliseconds as the fraction, so the value falls back to zero
    // at midnight.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

int QtHost::screenWidth() const {
    QScreen* s = QGuiApplication::primaryScreen();
    // With no screen, 800 pixels is assumed, giving 12000 twips.
    return s != nullptr ? s->geometry().width() * kTwipsPerPixel : 800 * kTwipsPerPixel;
}

int QtHost::screenHeight() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s != nullptr ? s->geometry().height() * kTwipsPerPixel : 600 * kTwipsPerPixel;
}

void QtHost::End() {
    if (ended_) return;
    ended_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
}

}  // namespace plat
