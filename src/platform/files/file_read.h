#pragma once

#include <optional>
#include <string>

namespace plat {

// The first `maxBytes` bytes of a regular file; nothing for a missing file, a
// folder, a link, a pipe or a device in its place. Never blocks.
std::optional<std::string> readSmallFile(const std::string& path, size_t maxBytes);
// As above; `unreadable` tells a file that is there but could not be read
// (a disk failing it) from one that is missing or of another kind.
std::optional<std::string> readSmallFile(const std::string& path, size_t maxBytes,
                                         bool& unreadable);

// Flushes the folder that holds `path`, so that a file just renamed into it is
// the one found after a power cut. A folder that cannot be flushed is let be:
// the rename has been made all the same.
void syncFolderOf(const std::string& path);

}  // namespace plat
