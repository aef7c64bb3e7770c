/*
 * Turns SIGTERM, SIGINT and SIGHUP into the Qt signal received in the event loop. The handler
 * writes the signal number as one byte into a non-blocking pipe, and a QSocketNotifier on the read
 * end calls drain. drain empties the pipe and reports the first number it read. The destructor
 * sets the signals back to their defaults before it closes the pipe.
 */
#include "platform/termination_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <QSocketNotifier>

#include <cerrno>

namespace plat {

namespace {

constexpr int kRequests[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only write to a pipe; the event loop reads the other end.
// A signal handler can reach nothing but such a file-wide value.
int wakeFds[2] = {-1, -1};

void onRequest(int signal) {
    // The interrupted code may be reading errno, and write can change it.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] ssize_t n = write(wakeFds[1], &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {
    // The pipe is non-blocking so the handler never blocks on a full pipe and drain's read loop
    // ends once the pipe is empty. If pipe2 fails, no handler is installed and the destructor does
    // nothing.
    if (pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::drain);

    struct sigaction action {};
    action.sa_handler = onRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t requests;
    sigemptyset(&requests);
    for (int signal : kRequests) {
        sigaction(signal, &action, nullptr);
        sigaddset(&requests, signal);
    }
    // If any of these signals is blocked and pending, it is delivered as soon as it is unblocked
    // here.
    pthread_sigmask(SIG_UNBLOCK, &requests, nullptr);
}

TerminationSignal::~TerminationSignal() {
    if (wakeFds[0] < 0) return;
    // Defaults go back before the pipe closes, so a late signal never writes to a closed
    // descriptor.
    for (int signal : kRequests) ::signal(signal, SIG_DFL);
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
