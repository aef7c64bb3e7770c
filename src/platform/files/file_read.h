#pragma once

#include <optional>
#include <string>

namespace plat {

// The first `maxBytes` bytes of a regular file; nothing for a missing file, a
// folder, a link, a pipe or a device in its place. Never blocks.
std::optional<std::string> readSmallFile(const std::string& path, size_t maxBytes);

// Replaces the file at `path` with `bytes` so that a crash or a full disk
// leaves either the old file or the new one whole: the new content goes to a
// private file beside it, is flushed to the disk, and only then renamed over
// the old; the folder is flushed after the rename, so that the new file is
// the one found after a power cut. False, with `error`, when that cannot be
// done; the old file stays. `errorNumber`, when given, gets the system's
// reason (ENOSPC, EACCES, EISDIR...), for words a player can act on.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error,
                 int* errorNumber = nullptr);

// Flushes the folder that holds `path`, so that a file just renamed into it is
// the one found after a power cut. A folder that cannot be flushed is let be:
// the rename has been made all the same.
void syncFolderOf(const std::string& path);

}  // namespace plat
