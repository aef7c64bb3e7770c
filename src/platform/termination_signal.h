#pragma once

#include <QObject>

class QSocketNotifier;

namespace plat {

// The requests that a program end: SIGTERM (at logout or shutdown, from a
// service manager, from a test), SIGINT (Ctrl+C in the terminal it was started
// from) and SIGHUP (that terminal closed), each delivered as a Qt signal in
// the event loop, where the program can keep its game and end cleanly. Only
// one may exist at a time. Such a signal that was blocked when the program
// started is delivered once this exists.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    // `signal` is the number of the first request taken.
    void received(int signal);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace plat
