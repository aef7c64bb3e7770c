#pragma once

#include <string>

namespace plat {

// The player's own folder for the game's files: $XDG_CACHE_HOME/pontivar/
// (by default ~/.cache/pontivar/), private to the user and kept across
// restarts. Created with mode 0700 when missing. Returns the path with a
// trailing "/", or "" with `error` set when no such folder can be had.
std::string GetUserFolder(std::string& error);

}  // namespace plat
