#pragma once

#include <string>

// Synthesises every sound effect and writes it as WAV to outDir/EFFECTS/<NAME>.wav
// (CARD, LIMIT, RIPPLE, 1-1 to 4-4). Deterministic: two runs give the same
// bytes. False, with `error`, on failure.
bool writeSounds(const std::string& outDir, std::string& error);
