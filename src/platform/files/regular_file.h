#pragma once

#include <string>

namespace plat {

// Opens the file at `path` for writing with `flags` (O_TRUNC, O_APPEND...),
// creating it private to the user when missing. Only a regular file is ever
// opened: a link, a pipe or a device in its place is removed first and the
// file made anew, so the open can neither block nor write elsewhere. The
// descriptor, or -1 with `error` set (a folder in its place is not removed).
int openRegularForWriting(const std::string& path, int flags, std::string& error);

// Opens a regular file for reading without following a link and without
// blocking; -1 for a missing file or anything else in its place.
int openRegularForReading(const std::string& path);

}  // namespace plat
