#pragma once

#include <string>

// Draws every picture of the game and writes it as a GIF:
//   outDir/CARDS/<CODE>.gif    the 52 card faces (AS, 10H, QD ...)
//   outDir/IMAGES/<NAME>.gif   every other picture, names in upper case
//   outDir/DESIGN/SPLASH.gif   the title picture; outDir/DESIGN/ICON.gif the icon
//   outDir/HIRES/<NAME>.png    larger twins of the pictures big screens enlarge
// The help pictures take their written text from helpDir/help0.txt to help8.txt.
// Deterministic: two runs give the same bytes. False, with `error`, on failure.
bool writePictures(const std::string& outDir, const std::string& helpDir, std::string& error);
