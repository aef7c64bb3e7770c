#pragma once

#include <string>

namespace plat {

// Single-byte Windows-1252 text as UTF-8, as the voice takes it.
std::string fromWindows1252(const std::string& bytes);

}  // namespace plat
