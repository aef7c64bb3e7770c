#pragma once

#include <string>

// Writes the program's icon for the desktop at every size of the hicolor
// theme, as PNG: iconDir/hicolor/<N>x<N>/apps/<name>.png. These stay beside
// the program, not in it. Deterministic: two runs give the same bytes. False,
// with `error`, on failure.
bool writeDesktopIcons(const std::string& iconDir, const std::string& name, std::string& error);
