#pragma once

#include <string>

#include "snd_synth.h"

namespace snd {

enum class Bits { Pcm16, Unsigned8 };

// Writes `s` as a mono, uncompressed PCM WAV file. Samples beyond -1..1 are
// clipped. False, with `error`, when the file cannot be written.
bool writeWav(const std::string& path, const Signal& s, Bits bits, std::string& error);

}  // namespace snd
