// A disk that does not answer, for the real program: preloaded into it, this
// holds the calls on a file whose path matches PONTIVAR_HELD_NAME, as a disk
// that hangs (a network home gone, a dying drive) holds them. The name is a
// list split by ':'; an entry ending in '$' matches the path's end, any other
// any part of it. PONTIVAR_HELD_CALLS names what is held: "fsync" the
// flushes alone, "open" the opens alone, "home" flushes, renames and opens,
// anything else flushes and renames. With PONTIVAR_HELD_FROM, calls are held
// only once that file exists, so that a program can start before its disk
// goes. With PONTIVAR_HELD_FAIL_MS each held call fails with EIO after that
// many milliseconds; with PONTIVAR_HELD_SLOW_MS it is made after that many
// milliseconds; without either, it never returns. PONTIVAR_HELD_MARK names a
// file made as a call is first held, so that a test knows the program is
// waiting on the disk.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

template <typename Call>
Call next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

bool matches(const char* path, const char* entry, size_t length) {
    if (length == 0) return false;
    if (entry[length - 1] == '$') {
        const size_t want = length - 1;
        const size_t have = std::strlen(path);
        return have >= want && std::strncmp(path + have - want, entry, want) == 0;
    }
    for (const char* at = path; *at != '\0'; ++at) {
        if (std::strncmp(at, entry, length) == 0) return true;
    }
    return false;
}

bool begun() {
    const char* from = std::getenv("PONTIVAR_HELD_FROM");
    if (from == nullptr || *from == '\0') return true;
    struct stat st {};
    return stat(from, &st) == 0;
}

bool heldPath(const char* path) {
    const char* names = std::getenv("PONTIVAR_HELD_NAME");
    if (names == nullptr || path == nullptr) return false;
    for (const char* entry = names; *entry != '\0';) {
        const char* end = std::strchr(entry, ':');
        const size_t length =
            end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
        if (matches(path, entry, length)) return begun();
        if (end == nullptr) break;
        entry = end + 1;
    }
    return false;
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

bool callsHeld(const char* kind) {
    const char* calls = std::getenv("PONTIVAR_HELD_CALLS");
    const char* chosen = calls != nullptr ? calls : "";
    if (std::strcmp(chosen, "home") == 0) return true;
    if (std::strcmp(kind, "fsync") == 0) return std::strcmp(chosen, "open") != 0;
    if (std::strcmp(kind, "open") == 0) return std::strcmp(chosen, "open") == 0;
    // Renames.
    return std::strcmp(chosen, "fsync") != 0 && std::strcmp(chosen, "open") != 0;
}

// Sleeps `ms` milliseconds, whatever signals come meanwhile.
void sleepFor(long ms) {
    timespec wait{ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

// A held call: true when it is to be made after all, once slowed down.
bool slowed() {
    const char* slowMs = std::getenv("PONTIVAR_HELD_SLOW_MS");
    if (slowMs == nullptr) return false;
    sleepFor(std::atol(slowMs));
    return true;
}

int hold() {
    if (const char* mark = std::getenv("PONTIVAR_HELD_MARK")) {
        const int fd = next<int (*)(const char*, int, ...)>("open")(
            mark, O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) close(fd);
    }
    const char* failMs = std::getenv("PONTIVAR_HELD_FAIL_MS");
    if (failMs == nullptr) {
        for (;;) pause();
    }
    sleepFor(std::atol(failMs));
    errno = EIO;
    return -1;
}

mode_t modeOf(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int fsync(int fd) {
    if (callsHeld("fsync") && heldFile(fd) && !slowed()) return hold();
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    if (callsHeld("fsync") && heldFile(fd) && !slowed()) return hold();
    return next<int (*)(int)>("fdatasync")(fd);
}

int rename(const char* from, const char* to) {
    if (callsHeld("rename") && (heldPath(from) || heldPath(to)) && !slowed()) return hold();
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (callsHeld("rename") && (heldPath(from) || heldPath(to)) && !slowed()) return hold();
    return next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (callsHeld("rename") && (heldPath(from) || heldPath(to)) && !slowed()) return hold();
    return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
        fromDir, from, toDir, to, flags);
}

#define PONTIVAR_HELD_OPEN(name)                                               \
    int name(const char* path, int flags, ...) {                               \
        va_list args;                                                          \
        va_start(args, flags);                                                 \
        const mode_t mode = modeOf(flags, args);                               \
        va_end(args);                                                          \
        if (callsHeld("open") && heldPath(path)) return hold();                \
        return next<int (*)(const char*, int, ...)>(#name)(path, flags, mode); \
    }
#define PONTIVAR_HELD_OPENAT(name)                                                       \
    int name(int dir, const char* path, int flags, ...) {                                \
        va_list args;                                                                    \
        va_start(args, flags);                                                           \
        const mode_t mode = modeOf(flags, args);                                         \
        va_end(args);                                                                    \
        if (callsHeld("open") && heldPath(path)) return hold();                          \
        return next<int (*)(int, const char*, int, ...)>(#name)(dir, path, flags, mode); \
    }

PONTIVAR_HELD_OPEN(open)
PONTIVAR_HELD_OPEN(open64)
PONTIVAR_HELD_OPENAT(openat)
PONTIVAR_HELD_OPENAT(openat64)

}  // extern "C"
