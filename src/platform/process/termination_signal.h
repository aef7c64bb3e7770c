#pragma once

#include <QObject>

class QSocketNotifier;

namespace plat {

// The requests that a program end: SIGTERM (at logout or shutdown, from a
// service manager, from a test), SIGINT (Ctrl+C in the terminal it was started
// from) and SIGHUP (that terminal closed). Until the event loop takes them up,
// each ends the program at once with 128 + the signal: nothing needs keeping
// before the game has started, and a start that hangs (an X server that
// never answers) must not hold a request. From then on each is delivered as
// a Qt signal in the event loop, where the program can keep its game and end
// cleanly; a second request ends the program at once, whatever it is doing,
// with 128 + that signal. Only one may exist at a time. A request that was
// blocked when the program started waits, blocked, until the loop takes them
// up. One the program was started to ignore (under nohup, Ctrl+C in a
// background job) stays ignored.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    // Takes the requests from now on: the first thing a program does. Until
    // a TerminationSignal's event loop runs, a request ends the program.
    static void catchRequests();

    // Takes the requests up as soon as an event loop runs.
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    // `signal` is the number of the first request taken.
    void received(int signal);

private:
    void drain();
    static void takeUp();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace plat
