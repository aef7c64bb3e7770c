/*
 * Implements a hold as a nested QEventLoop that runs until its condition holds, a single-shot
 * timeout fires, or wake() or releaseAll() quits it. Each running hold is listed in holds_ by a
 * pointer to its stack record, so wake() can re-test every condition. Holds may nest, each inner
 * loop returning before the outer one. A Scope marks the gate held for the whole wait. When input
 * is to be dropped, an application-wide filter consumes it instead of leaving it queued.
 */
#include "platform/window/hold_gate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace plat {

namespace {

// Eats the player's input as it comes. A close is input too: the window
// system holds it back with the keys.
class InputDrop : public QObject {
protected:
    // Returning true consumes the event. A close is also ignored, so the window stays open.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                return true;
            case QEvent::Close:
                event->ignore();
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

bool HoldGate::holdUntil(const std::function<bool()>& done, int timeoutMs, int pollMs) {
    return hold(done, timeoutMs, pollMs, false);
}

bool HoldGate::hold(const std::function<bool()>& done, int timeoutMs, int pollMs, bool dropInput) {
    // A condition already true returns at once, without marking the gate held or running
    // beforeHold.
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
    // A negative timeout is treated as 0.
    timeout.start(std::max(timeoutMs, 0));

    QTimer poll;
    if (pollMs > 0) {
        poll.setTimerType(Qt::PreciseTimer);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        poll.start(pollMs);
    }

    std::optional<InputDrop> drop;
    if (dropInput) {
        drop.emplace();
        QCoreApplication::instance()->installEventFilter(&*drop);
    }
    // Without dropping, user input is excluded from this loop and stays queued. With dropping, all
    // events are dispatched so that the filter can consume the input ones.
    loop.exec(dropInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (drop) QCoreApplication::instance()->removeEventFilter(&*drop);
    // The condition is read again after the loop, so one that came true just as the timeout fired
    // still reports true.
    holds_.erase(std::find(holds_.begin(), holds_.end(), &hold));
    return done();
}

void HoldGate::sleep(int ms) {
    // The condition is never true, so only the timeout or releaseAll ends the pause; wake() leaves
    // it running.
    holdUntil([] { return false; }, ms);
}

void HoldGate::sleepDroppingInput(int ms) {
    hold([] { return false; }, ms, 0, true);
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
