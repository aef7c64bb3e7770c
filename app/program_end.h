#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "platform/process/termination_signal.h"

class Blackjack;
class QGuiApplication;
namespace plat {
class HoldGate;
class Host;
}  // namespace plat

// Leaves at once with `status`, running nothing the program set up to run
// at its end: no destructor, no handler of the libraries, no thread of the
// game left to use them as they are torn down. Standard output is flushed;
// standard error never holds anything back.
[[noreturn]] void endNow(int status);

// The program's end. Through here: the player's own leave (F12, a close)
// once the event loop has returned, a request to end (SIGTERM, SIGINT,
// SIGHUP) taken up by the event loop, the desktop's save request as it logs
// out, the window destroyed by another program, any exit() on the game's
// thread (how Qt ends the program when the X display goes, or a pipe to it
// breaks), a start that cannot go on, and the return from main. Not through
// here: a request before the first event loop (nothing to keep yet) and a
// second request, each _exit at once from the signal's handler; the Wayland
// display lost, where Qt's Wayland client calls _exit(1) itself, from its
// event thread or from the game's own; a kill and a crash. After those the
// next start finds the game as it was last placed, after every card. What
// the player chose as they left is the game's own (kept, emptied, left
// unsaved) and no way out here undoes it. The end gives the disk one bound,
// begun once and shared by every wait of the end, then leaves: the usual
// way when the writer has nothing left, at once when a part of it is still
// at work, so that nothing it uses is torn down under it. Only one may
// exist at a time.
class ProgramEnd : public QObject {
public:
    // How long an end that cannot ask the player gives the disk: whoever
    // asked will not wait much longer before killing the program.
    static constexpr double kBoundSeconds = 3.0;
    // A moment more, once, for the end's own line in the log, when the part
    // of the writer that appends it answers: without it, a bound spent on a
    // hung settings store would leave no word of what was lost.
    static constexpr int kLogLineMs = 500;
    // What Qt ends the program with when the display goes.
    static constexpr int kDisplayLostStatus = 1;
    // How far the start went: a request to end a start that failed ends what
    // holds its message at once, and only a loaded game is kept.
    enum class Start { Loading, Failed, Loaded };
    // How far the end went: its bound begun, once; its line in the log given
    // its moment more, once.
    enum class Ending { No, Bounded, LineWaited };

    // How the program leaves while a writer is still at work.
    using ExitNow = std::function<void(int status)>;

    ProgramEnd(QGuiApplication& app, Blackjack& form, plat::Host& host, plat::HoldGate& gate,
               ExitNow exitNow = endNow);
    ~ProgramEnd() override;
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;

    // The game is loaded: from now on every way out keeps it, the display
    // lost too.
    void gameLoaded();
    // Start-up cannot go on and says why: a request to end now ends what
    // holds the message (the speech, a box) at once.
    void startFailed() { start_ = Start::Failed; }
    // The status of an end asked for by a request (128 + its signal), or
    // `otherwise` when none came.
    int statusOr(int otherwise) const { return request_ != 0 ? 128 + request_ : otherwise; }
    // The signal of the first request to end, 0 when none came.
    int request() const { return request_; }

    // A request to end: the program ends once the game has run its first
    // tick (a start that hangs is then seen to fail by whoever asked), with
    // 128 + `signal`. A wait on the disk gives way at once.
    void requestToEnd(int signal);
    // The window was destroyed from outside: a close that cannot ask. Ends
    // as a request does, with 0.
    void windowGone();
    // The desktop asks the game to be kept, as it logs out, and may kill the
    // program soon after: kept at once, within a bound that an end coming
    // in it shares.
    void saveRequested();
    // exit() was called on the game's thread, as Qt does when the X display
    // goes: the game is kept within the bound and the program ends at once
    // with kDisplayLostStatus.
    void displayLost();
    // The program's last word: keeps what is to be kept within the bound and
    // returns `status`, or leaves at once with it when a writer is still at
    // work.
    int leave(int status);

private:
    void askToEnd();
    // A bound begins, unless one still runs (a save request's), which is
    // shared.
    void startBound();
    // The end's bound begins, once.
    void beginEnd();
    // What is left of the bound begun.
    int msLeft();
    // Hands the writer what is to be kept and waits for it within the bound.
    void keepWithinBound();

    Blackjack& form_;
    plat::Host& host_;
    plat::HoldGate& gate_;
    ExitNow exitNow_;
    plat::TerminationSignal termination_;
    // Ends the event loop once the game has left start-up.
    QTimer endOnRequest_;
    int request_ = 0;
    Start start_ = Start::Loading;
    Ending ending_ = Ending::No;
    // When the disk's time runs out, on the clock that only runs forward.
    std::optional<double> deadline_;
};
