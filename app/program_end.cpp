#include "program_end.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "flow/blackjack.h"
#include "platform/window/hold_gate.h"
#include "platform/window/host.h"

namespace {

// Qt ends the program with exit() when the X display goes, from inside its
// own code: only a handler run by exit() is left to keep the game. (Its
// Wayland client calls _exit(), which runs no handler.) Null when no
// end is set up, so that a program ending as it should keeps nothing twice.
// Atomic: exit() may come from any thread.
std::atomic<ProgramEnd*> theEnd{nullptr};
std::atomic<std::thread::id> gameThread;

void endAtExit() {
    ProgramEnd* end = theEnd.load();
    // Another thread ending the program cannot touch the game's state.
    if (end == nullptr || std::this_thread::get_id() != gameThread.load()) return;
    end->displayLost();
}

}  // namespace

void endNow(int status) {
    // Not every stream: a writer held in the middle of a write may hold its
    // stream's lock for good.
    std::fflush(stdout);
    std::_Exit(status);
}

ProgramEnd::ProgramEnd(QGuiApplication& app, Blackjack& form, plat::Host& host,
                       plat::HoldGate& gate, ExitNow exitNow)
    : form_(form), host_(host), gate_(gate), exitNow_(std::move(exitNow)) {
    // From the start: a display lost before the game is loaded still leaves
    // the writer its bound for what it was handed (a start's failure, its
    // line in the log) rather than tearing down under it.
    static const bool armed = std::atexit(endAtExit) == 0;
    (void)armed;
    gameThread = std::this_thread::get_id();
    theEnd = this;
    connect(&termination_, &plat::TerminationSignal::received, this, &ProgramEnd::requestToEnd);
    connect(&app, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { saveRequested(); });
    endOnRequest_.setInterval(100);
    connect(&endOnRequest_, &QTimer::timeout, this, [this] {
        if (form_.flow.mode != Startup) QCoreApplication::exit(statusOr(0));
    });
}

void ProgramEnd::gameLoaded() {
    start_ = Start::Loaded;
    // Armed again: exit() runs its handlers last registered first, so this
    // one runs before the ends of what the game's loading set up in the
    // libraries (the settings' store among them), which the writer still
    // uses as the game is kept. It never returns, so the first one is not
    // run after it.
    static const bool armedAgain = std::atexit(endAtExit) == 0;
    (void)armedAgain;
}

ProgramEnd::~ProgramEnd() {
    if (theEnd == this) theEnd = nullptr;
}

void ProgramEnd::requestToEnd(int signal) {
    if (request_ == 0) request_ = signal;
    if (start_ == Start::Failed) {
        // Ends the speech's hold and any box's own loop: there is no game
        // to keep.
        gate_.releaseAll();
        QCoreApplication::exit(statusOr(0));
        return;
    }
    askToEnd();
}

void ProgramEnd::windowGone() {
    askToEnd();
}

void ProgramEnd::askToEnd() {
    beginEnd();
    host_.requestEnd();
    endOnRequest_.start();
}

void ProgramEnd::startBound() {
    const double now = host_.Elapsed();
    if (!deadline_ || *deadline_ <= now) deadline_ = now + kBoundSeconds;
}

void ProgramEnd::beginEnd() {
    if (ending_ != Ending::No) return;
    ending_ = Ending::Bounded;
    startBound();
}

int ProgramEnd::msLeft() {
    const double left = *deadline_ - host_.Elapsed();
    return left > 0 ? static_cast<int>(left * 1000) : 0;
}

void ProgramEnd::saveRequested() {
    // The program may go on (the logout cancelled): a later end, past this
    // bound, has one of its own.
    if (ending_ == Ending::No) startBound();
    keepWithinBound();
}

void ProgramEnd::keepWithinBound() {
    plat::FileKeeper& files = form_.svc.files;
    if (start_ != Start::Loaded) {
        // Nothing of the game yet: only what was handed over, its faults.
        if (!files.waitUntilOnDisk(msLeft()).onDisk()) files.giveUp();
        return;
    }
    // Whoever helps the player learns what could not be kept.
    const Blackjack::SaveOutcome saved = form_.Form_Unload(msLeft());
    if (saved.notice.empty()) return;
    // The end's line has its moment more once; a save request's has none:
    // the program goes on, and its writer with it.
    const bool moment = ending_ == Ending::Bounded;
    form_.logFault("end",
                   saved.detail.empty() ? saved.notice : saved.notice + " (" + saved.detail + ")",
                   moment);
    if (moment) ending_ = Ending::LineWaited;
    files.waitUntilOnDisk(moment ? std::max(msLeft(), kLogLineMs) : msLeft());
}

void ProgramEnd::displayLost() {
    // What exit() goes on to tear down (Qt's own state, the settings' store
    // among it) may still be in use by the writer, or the sound: the game
    // is kept, nothing else is left to do.
    leave(kDisplayLostStatus);
    exitNow_(kDisplayLostStatus);
}

int ProgramEnd::leave(int status) {
    beginEnd();
    keepWithinBound();
    if (!form_.svc.files.waitUntilOnDisk(0).onDisk()) exitNow_(status);
    return status;
}
