/*
 * Appends faults, one per timestamped line, to a log file kept under a size bound. write()
 * flattens the fault with faultText, prefixes the local time from the injected clock, cuts the
 * line to fit, and hands it to append(). append() opens the file for appending, moves it aside to
 * ".old" when the line would overflow it, and otherwise sets its mode to 0600.
 */
#include "platform/files/fault_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/files/regular_file.h"

namespace plat {

namespace {

constexpr size_t kLongestLine = 2000;

std::string localTime(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string faultText(const std::string& what, const std::string& message) {
    std::string text = what + ": " + message;
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

FaultLog::FaultLog(std::string path, size_t maxBytes, Clock now)
    : path_(std::move(path)), maxBytes_(maxBytes), now_(std::move(now)) {}

void FaultLog::write(const std::string& what, const std::string& message) {
    if (path_.empty()) return;
    const std::string fault = faultText(what, message);
    // However long the message, one line never breaks the file's bound.
    std::string line = localTime(now_()) + " " + fault;
    // The minus one leaves room for the newline: with the default 64 KiB bound, at most 1999
    // characters plus "\n" make 2000 bytes.
    const size_t longest = std::min(maxBytes_, kLongestLine) - 1;
    if (line.size() > longest) line.resize(longest);
    if (!append(line + "\n")) {
        std::fprintf(stderr, "pontivar: the fault could not be written to %s\n", path_.c_str());
    }
}

bool FaultLog::append(const std::string& line) {
    std::string error;
    int fd = openRegularForWriting(path_, O_APPEND, error);
    if (fd < 0) return false;
    struct stat st {};
    // An empty file is never rotated, and because a line never exceeds maxBytes, it always fits a
    // freshly begun file.
    if (fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) + line.size() > maxBytes_ &&
        st.st_size > 0) {
        close(fd);
        // rename() replaces whatever is called .old, a link too, without following it.
        if (rename(path_.c_str(), (path_ + ".old").c_str()) != 0) return false;
        fd = openRegularForWriting(path_, O_APPEND, error);
        if (fd < 0) return false;
    } else if ((st.st_mode & 07777) != 0600) {
        fchmod(fd, 0600);
    }
    const bool written = writeAll(fd, line);
    // The file is closed even after a failed write, and either failure fails the append.
    return close(fd) == 0 && written;
}

}  // namespace plat
