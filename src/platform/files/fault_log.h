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

// Faults of the program, each on standard error and, with the time, on a line
// of a log file: a blind player never hears standard error, but whoever helps
// them can read the file later. The file is private to the user, never
// followed through a link, and bounded: past `maxBytes` it is begun anew and
// the one before is kept beside it with ".old" added.
class FaultLog {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr size_t kDefaultMaxBytes = 64 * 1024;

    // An empty `path` writes to standard error only. `maxBytes` is at least 2.
    explicit FaultLog(std::string path, size_t maxBytes = kDefaultMaxBytes,
                      Clock now = std::chrono::system_clock::now);

    // One fault: what was running and what went wrong. A fault just like the
    // one before it is not written again, so that one that recurs at every
    // tick neither floods the file nor pushes the first report out of it.
    void write(const std::string& what, const std::string& message);

    const std::string& path() const { return path_; }

private:
    bool append(const std::string& line);

    std::string path_;
    size_t maxBytes_;
    Clock now_;
    std::string last_;
};

}  // namespace plat
