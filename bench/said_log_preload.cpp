// What the real program says, and when: preloaded into it, this writes each
// phrase handed to the speech engine to the file PONTIVAR_SAID_LOG, one line
// each, the seconds on the clock that only runs forward first. For the
// measurements that must know the moment a card was named.
#include <dlfcn.h>
#include <espeak-ng/speak_lib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

extern "C" espeak_ERROR espeak_Synth(const void* text, size_t size, unsigned int position,
                                     espeak_POSITION_TYPE positionType, unsigned int endPosition,
                                     unsigned int flags, unsigned int* identifier, void* userData) {
    if (const char* log = std::getenv("PONTIVAR_SAID_LOG"); log != nullptr && text != nullptr) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%ld.%03ld ", static_cast<long>(now.tv_sec),
                      now.tv_nsec / 1000000);
        std::string line = stamp;
        for (const char* c = static_cast<const char*>(text); *c != '\0'; ++c) {
            line += *c == '\n' ? ' ' : *c;
        }
        line += '\n';
        const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            [[maybe_unused]] ssize_t n = write(fd, line.data(), line.size());
            close(fd);
        }
    }
    using Synth = espeak_ERROR (*)(const void*, size_t, unsigned int, espeak_POSITION_TYPE,
                                   unsigned int, unsigned int, unsigned int*, void*);
    static const Synth next = reinterpret_cast<Synth>(dlsym(RTLD_NEXT, "espeak_Synth"));
    return next(text, size, position, positionType, endPosition, flags, identifier, userData);
}
