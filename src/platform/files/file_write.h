#pragma once

#include <optional>
#include <string>

namespace plat {

// Writes `bytes` as the whole content of the file at `path`: a file already
// there is replaced whole (no tail of a longer one survives); a link, a pipe or
// a device in its place is replaced by the file, never followed or opened. The
// file is private to the user. False, with `error`, when the file cannot be
// written in full.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error);

// Why a file could not be written: the words for the log and the eye, and the
// system's reason (ENOSPC, EACCES, EISDIR...) for words a player can act on.
struct WriteError {
    std::string text;
    int number = 0;
};

// Writes `bytes` to a new private file beside `path`, named after it with
// ".new-" and six letters or digits, flushed to the disk first when `flush`.
// The temporary's name; nothing, with `error`, when it could not be written
// (no temporary is left then).
std::optional<std::string> writeTemporary(const std::string& path, const std::string& bytes,
                                          bool flush, WriteError& error);

// Renames the temporary `temp` over `path`. When that fails the temporary goes
// and the old file stays.
bool renameOver(const std::string& temp, const std::string& path, WriteError& error);

// Puts `bytes` in place of the file at `path` at once, without waiting for the
// disk: whoever opens it from now on, a later run after a kill too, finds the
// new text whole. Only a power cut may still take it back, or leave it short.
bool placeFile(const std::string& path, const std::string& bytes, WriteError& error);

}  // namespace plat
