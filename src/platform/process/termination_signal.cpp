#include "platform/process/termination_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>

namespace plat {

namespace {

constexpr int kRequests[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only write to a pipe; the event loop reads the other end.
// A signal handler can reach nothing but such a file-wide value.
int wakeFds[2] = {-1, -1};
// The requests taken over from their default; the others were ignored when
// the program started and stay so.
bool caught[NSIG] = {};
// The requests that were blocked when the program started.
sigset_t blockedAtStart;
// Read by the handler on whichever thread the signal lands, so only a
// value that needs no lock will do.
static_assert(std::atomic<int>::is_always_lock_free);
// Set once an event loop reads the pipe: until then nobody would.
std::atomic<int> takenUp{0};
// The requests taken since then. The first lets the game keep what it can,
// which may take a few seconds; one who asks again will not wait for that,
// and the program's end may be waiting on the disk where no loop reads the pipe.
std::atomic<int> requestsTaken{0};

void endOnSecondRequest(int signal) {
    static constexpr char kSaid[] = "pontivar: asked again to end: ending at once\n";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
    _exit(128 + signal);
}

void onRequest(int signal) {
    if (takenUp.load() == 0) _exit(128 + signal);
    if (requestsTaken.fetch_add(1) > 0) endOnSecondRequest(signal);
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] ssize_t n = write(wakeFds[1], &byte, 1);
    errno = saved;
}

}  // namespace

void TerminationSignal::catchRequests() {
    if (wakeFds[0] >= 0) return;
    if (pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakeFds[0] = wakeFds[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = onRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    pthread_sigmask(SIG_BLOCK, nullptr, &blockedAtStart);
    for (int signal : kRequests) {
        struct sigaction inherited {};
        sigaction(signal, nullptr, &inherited);
        if (inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
        caught[signal] = true;
    }
}

void TerminationSignal::takeUp() {
    takenUp.store(1);
    sigset_t requests;
    sigemptyset(&requests);
    for (int signal : kRequests) {
        if (caught[signal] && sigismember(&blockedAtStart, signal) == 1)
            sigaddset(&requests, signal);
    }
    pthread_sigmask(SIG_UNBLOCK, &requests, nullptr);
}

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {
    catchRequests();
    if (wakeFds[0] < 0) return;
    // A request already waiting in the pipe is read as soon as the event loop runs.
    notifier_ = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::drain);
    QTimer::singleShot(0, this, &TerminationSignal::takeUp);
}

TerminationSignal::~TerminationSignal() {
    if (wakeFds[0] < 0) return;
    for (int signal : kRequests) {
        if (caught[signal]) ::signal(signal, SIG_DFL);
        caught[signal] = false;
    }
    delete notifier_;
    close(wakeFds[0]);
    close(wakeFds[1]);
    wakeFds[0] = wakeFds[1] = -1;
}

void TerminationSignal::drain() {
    char bytes[16];
    int first = 0;
    ssize_t n = 0;
    while ((n = read(wakeFds[0], bytes, sizeof bytes)) > 0) {
        if (first == 0) first = static_cast<unsigned char>(bytes[0]);
    }
    if (first != 0) emit received(first);
}

}  // namespace plat
