/*
 * Writes files in two ways: writeWholeFile truncates and rewrites the file in place through
 * openRegularForWriting, while placeFile writes a temporary beside the target with writeTemporary
 * and then moves it over the target with renameOver. Both paths use writeAll for the bytes and
 * report failures with the system's error text; the temporary path also keeps the errno in a
 * WriteError.
 */
#include "platform/files/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files/regular_file.h"

namespace plat {

namespace {

// Loops until every byte is written, since write may take only part of the buffer; EINTR is
// retried, and a write that returns 0 is reported as ENOSPC so that err always holds a reason.
bool writeAll(int fd, const std::string& bytes, int& err) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Fills both fields and returns false, so a caller can record the failure and give up in one step.
bool tell(WriteError& error, const std::string& path, int err) {
    error.text = "cannot write " + path + ": " + std::strerror(err);
    error.number = err;
    return false;
}

}  // namespace

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    const int fd = openRegularForWriting(path, O_TRUNC, error);
    if (fd < 0) return false;
    int err = 0;
    if (!writeAll(fd, bytes, err)) {
        error = "cannot write " + path + ": " + std::strerror(err);
        close(fd);
        return false;
    }
    // A close failure still counts as a failed write, because an error from an earlier write can
    // first show up at close.
    if (close(fd) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::optional<std::string> writeTemporary(const std::string& path, const std::string& bytes,
                                          bool flush, WriteError& error) {
    // mkstemp replaces the six X's in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    const std::string pattern = path + ".new-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        tell(error, path, errno);
        return std::nullopt;
    }
    int err = 0;
    bool written = writeAll(fd, bytes, err);
    if (written && flush && fsync(fd) != 0) {
        err = errno;
        written = false;
    }
    // A close failure is only recorded when nothing failed before it, so the first error is the
    // one reported.
    if (close(fd) != 0 && written) {
        err = errno;
        written = false;
    }
    if (!written) {
        tell(error, path, err);
        // The half-written temporary is removed so that no temporary is left behind on failure.
        unlink(name.data());
        return std::nullopt;
    }
    return std::string(name.data());
}

bool renameOver(const std::string& temp, const std::string& path, WriteError& error) {
    if (rename(temp.c_str(), path.c_str()) == 0) return true;
    tell(error, path, errno);
    unlink(temp.c_str());
    return false;
}

// No fsync is done here, so the new text can survive a kill but not a power cut.
bool placeFile(const std::string& path, const std::string& bytes, WriteError& error) {
    const std::optional<std::string> temp = writeTemporary(path, bytes, false, error);
    return temp && renameOver(*temp, path, error);
}

}  // namespace plat
