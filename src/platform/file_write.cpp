/*
 * Replaces a file's whole content with the given bytes, creating it readable and writable by the
 * user alone, and on failure leaves a message naming the path and the system's reason.
 */
#include "platform/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0 && errno == ELOOP) {
        // A link in the file's place is replaced by the file, never written through.
        if (unlink(path.c_str()) == 0) fd = open(path.c_str(), flags, 0600);
    }
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is told as a full disk.
            error = "cannot write " + path + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // close() can report a write error only found late, so its failure fails the write too.
    if (close(fd) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace plat
