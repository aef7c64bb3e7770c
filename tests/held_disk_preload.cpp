// A disk that does not answer, for the real program: preloaded into it, this
// holds every flush and rename of a file whose path holds
// PONTIVAR_HELD_NAME, as a disk that hangs (a network home gone, a dying
// drive) holds them. PONTIVAR_HELD_CALLS names what is held: "fsync" the
// flushes alone, anything else the renames too. With PONTIVAR_HELD_FAIL_MS
// each held call fails with EIO after that many milliseconds; without it,
// it never returns. PONTIVAR_HELD_MARK names a file made as a call is first
// held, so that a test knows the program is waiting on the disk.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool heldPath(const char* path) {
    const char* name = std::getenv("PONTIVAR_HELD_NAME");
    return name != nullptr && *name != '\0' && path != nullptr && std::strstr(path, name);
}

bool heldFile(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    return heldPath(path);
}

bool renamesHeld() {
    const char* calls = std::getenv("PONTIVAR_HELD_CALLS");
    return calls == nullptr || std::strcmp(calls, "fsync") != 0;
}

int hold() {
    if (const char* mark = std::getenv("PONTIVAR_HELD_MARK")) {
        const int fd = open(mark, O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) close(fd);
    }
    const char* failMs = std::getenv("PONTIVAR_HELD_FAIL_MS");
    if (failMs == nullptr) {
        for (;;) pause();
    }
    const long ms = std::atol(failMs);
    timespec wait{ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
    errno = EIO;
    return -1;
}

template <typename Call>
Call next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fsync(int fd) {
    if (heldFile(fd)) return hold();
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    if (heldFile(fd)) return hold();
    return next<int (*)(int)>("fdatasync")(fd);
}

int rename(const char* from, const char* to) {
    if (renamesHeld() && (heldPath(from) || heldPath(to))) return hold();
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (renamesHeld() && (heldPath(from) || heldPath(to))) return hold();
    return next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (renamesHeld() && (heldPath(from) || heldPath(to))) return hold();
    return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
        fromDir, from, toDir, to, flags);
}

}  // extern "C"
