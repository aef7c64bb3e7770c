#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace plat {

// The log's name in the player's folder.
inline constexpr const char* kFaultLogFile = "pontivar.log";
// The log in `folder` (with its trailing "/"); without a folder, empty:
// standard error only.
inline std::string faultLogIn(const std::string& folder) {
    return folder.empty() ? std::string() : folder + kFaultLogFile;
}

// A fault in one line: what was running and what went wrong, whatever the
// message holds.
std::string faultText(const std::string& what, const std::string& message);

// The program's faults, each with its time on a line of a log file: a blind
// player never hears standard error, where the game tells them first, but
// whoever helps them can read the file later. The file is private to the
// user, never followed through a link, and bounded: past `maxBytes` it is
// begun anew and the one before is kept beside it with ".old" added. The
// game has it written by the file keeper's flusher, on that thread, never on
// its own: the log lies on the disk whose failures it tells. Appended to,
// never flushed: a power cut may take its last lines.
class FaultLog {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr size_t kDefaultMaxBytes = 64 * 1024;

    // An empty `path` writes nothing. `maxBytes` is at least 2.
    explicit FaultLog(std::string path, size_t maxBytes = kDefaultMaxBytes,
                      Clock now = std::chrono::system_clock::now);

    // Adds one fault to the file; says so on standard error when it cannot.
    void write(const std::string& what, const std::string& message);

    const std::string& path() const { return path_; }

private:
    bool append(const std::string& line);

    std::string path_;
    size_t maxBytes_;
    Clock now_;
};

}  // namespace plat
