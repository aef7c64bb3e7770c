#pragma once

#include <string>

namespace plat {

// Writes `bytes` as the whole content of the file at `path`: a file already
// there is replaced whole (no tail of a longer one survives); a link, a pipe or
// a device in its place is replaced by the file, never followed or opened. The
// file is private to the user. False, with `error`, when the file cannot be
// written in full.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace plat
