#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

namespace {

std::string failure(const std::string& path, int err) {
    return "cannot write " + path + ": " + std::strerror(err);
}

}  // namespace

int openRegularForWriting(const std::string& path, int flags, std::string& error) {
    // Opening a pipe for writing waits for a reader, and opening a device may
    // do anything at all, so what is not a regular file is never opened.
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            error = failure(path, EISDIR);
            return -1;
        }
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            error = failure(path, errno);
            return -1;
        }
    }
    // O_NONBLOCK and O_NOFOLLOW still guard against something put in its place meanwhile.
    const int fd =
        open(path.c_str(), flags | O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = failure(path, errno);
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot write " + path + ": something other than a file is in its place";
        close(fd);
        return -1;
    }
    return fd;
}

int openRegularForReading(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace plat
