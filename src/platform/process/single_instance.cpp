#include "platform/process/single_instance.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/regular_file.h"

namespace plat {

SingleInstance::SingleInstance(const std::string& folder) {
    const std::string path = folder + "pontivar.lock";
    fd_ = openRegularForWriting(path, 0, error_);
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            state_ = State::HeldByAnother;
        } else {
            error_ = "cannot lock " + path + ": " + std::strerror(errno);
        }
        close(fd_);
        fd_ = -1;
        return;
    }
    // Our process number, for whoever looks; writing it also shows at once a
    // folder that takes no more data, before any picture is written there.
    const std::string pid = std::to_string(getpid()) + "\n";
    errno = 0;
    const bool written = ftruncate(fd_, 0) == 0 &&
                         pwrite(fd_, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    if (!written) {
        error_ = "cannot write " + path + ": " + std::strerror(errno != 0 ? errno : ENOSPC);
        close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace plat
