#pragma once

#include <string>

// Writes the help texts helpDir/help0.txt to help8.txt as the game carries
// them: outDir/TEXT/HELP0 to HELP8, single-byte Windows-1252 text with CR LF
// line ends. False, with `error`, when a text is missing or holds a character
// that single-byte text cannot hold, or a TAB.
bool writeHelpTexts(const std::string& outDir, const std::string& helpDir, std::string& error);
