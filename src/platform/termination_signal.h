#pragma once

#include <QObject>

class QSocketNotifier;

namespace plat {

// The requests that a program end: SIGTERM (at logout or shutdown, from a
// service manager, from a test), SIGINT (Ctrl+C in the terminal it was started
// from) and SIGHUP (that terminal closed), each delivered as a Qt signal in
// the event loop, where the program can keep its game and end cleanly. Only
// one may exist at a time. Such a signal that was blocked when the program
// started is delivered once this exists. One the program was started to
// ignore (under nohup, Ctrl+C in a background job) stays ignored.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    // Takes the requests from now on, before any event loop can see them:
    // the first thing a program does. They wait until a TerminationSignal
    // exists to deliver them.
    static void catchRequests();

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
