#include "platform/qt_host.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>
#include <QTimer>

namespace plat {

namespace {
constexpr int kTwipsPerPixel = 15;
}

void holdUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    // A short poll keeps the wait cheap and ends it within a few milliseconds.
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= timeoutMilliseconds) loop.quit();
    });
    if (done()) return;
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void QtHost::Sleep(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    holdUntil([&] { return clock.elapsed() >= milliseconds; }, milliseconds + 1000);
}

double QtHost::Timer() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

int QtHost::screenWidth() const {
    QScreen* s = QGuiApplication::primaryScreen();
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
