#include "platform/files/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {

std::optional<std::string> readSmallFile(const std::string& path, size_t maxBytes) {
    bool unreadable = false;
    return readSmallFile(path, maxBytes, unreadable);
}

std::optional<std::string> readSmallFile(const std::string& path, size_t maxBytes,
                                         bool& unreadable) {
    unreadable = false;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A link in the file's place is refused as missing; anything else
        // that keeps it shut is the disk's, or the file's own, fault.
        unreadable = errno != ENOENT && errno != ENOTDIR && errno != ELOOP;
        return std::nullopt;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string out;
    std::vector<char> buffer(65536);
    while (out.size() < maxBytes) {
        const size_t want = std::min(buffer.size(), maxBytes - out.size());
        ssize_t n = read(fd, buffer.data(), want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            unreadable = true;
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer.data(), static_cast<size_t>(n));
    }
    close(fd);
    return out;
}

// A rename lasts only once the folder's own entry is on the disk: until then
// a power cut may bring the old file back. Past the rename the new file is in
// place for this and every later start, so a folder that cannot be synced
// leaves the save as made, not failed.
void syncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace plat
