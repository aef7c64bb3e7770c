// An X server that ends while the program is inside a write to it: preloaded
// into the real program, this holds the first write to the X server made
// once the file PONTIVAR_HELD_DISPLAY_FROM exists, makes the file
// PONTIVAR_HELD_DISPLAY_MARK, and lets the write go on only once the server
// has closed the connection, so that it meets a broken pipe, as a write does
// that is under way when the server ends. Without the hold the server's end
// almost always comes between two writes, and is read, not written into.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Call>
Call next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

// One write is held; the ones after it meet the closed connection as it did.
std::atomic<bool> heldOnce{false};

bool begun() {
    const char* from = std::getenv("PONTIVAR_HELD_DISPLAY_FROM");
    if (from == nullptr || *from == '\0') return false;
    struct stat st {};
    return stat(from, &st) == 0;
}

// True when `fd` is connected to an X server's local socket, named in the
// file system or, as libxcb prefers, in the abstract namespace.
bool toTheXServer(int fd) {
    sockaddr_un peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return false;
    if (peer.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path)) return false;
    static const char kXSockets[] = "/.X11-unix/X";
    const size_t pathLength = length - offsetof(sockaddr_un, sun_path);
    return memmem(peer.sun_path, pathLength, kXSockets, sizeof kXSockets - 1) != nullptr;
}

// Waits, whatever signals come meanwhile, until the other end of `fd` is
// closed.
void awaitClosed(int fd) {
    for (;;) {
        pollfd watched{fd, POLLRDHUP, 0};
        if (poll(&watched, 1, -1) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
            return;
        }
    }
}

void holdIfDue(int fd) {
    if (heldOnce.load() || !begun() || !toTheXServer(fd) || heldOnce.exchange(true)) return;
    if (const char* mark = std::getenv("PONTIVAR_HELD_DISPLAY_MARK")) {
        const int made = next<int (*)(const char*, int, ...)>("open")(
            mark, O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (made >= 0) close(made);
    }
    awaitClosed(fd);
}

}  // namespace

extern "C" {

// What libxcb writes its requests with; sendmsg when they carry descriptors.
ssize_t writev(int fd, const iovec* parts, int count) {
    holdIfDue(fd);
    return next<ssize_t (*)(int, const iovec*, int)>("writev")(fd, parts, count);
}

ssize_t sendmsg(int fd, const msghdr* message, int flags) {
    holdIfDue(fd);
    return next<ssize_t (*)(int, const msghdr*, int)>("sendmsg")(fd, message, flags);
}

}  // extern "C"
