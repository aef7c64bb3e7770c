#include "platform/window/hold_gate.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace plat {

bool HoldGate::holdUntil(const std::function<bool()>& done, int timeoutMs, int pollMs) {
    if (done()) return true;
    Scope scope(*this);
    aboutToHold();
    QEventLoop loop;
    Hold hold{&done, &loop};
    holds_.push_back(&hold);

    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(std::max(timeoutMs, 0));

    QTimer poll;
    if (pollMs > 0) {
        poll.setTimerType(Qt::PreciseTimer);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        poll.start(pollMs);
    }

    loop.exec(QEventLoop::ExcludeUserInputEvents);
    holds_.erase(std::find(holds_.begin(), holds_.end(), &hold));
    return done();
}

void HoldGate::sleep(int ms) {
    holdUntil([] { return false; }, ms);
}

void HoldGate::wake() {
    // Copied: a hold that ends removes itself once its loop has returned.
    const std::vector<Hold*> holds = holds_;
    for (Hold* hold : holds) {
        if ((*hold->done)()) hold->loop->quit();
    }
}

void HoldGate::releaseAll() {
    for (Hold* hold : holds_) hold->loop->quit();
}

}  // namespace plat
