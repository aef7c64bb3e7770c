#pragma once

#include "snd_synth.h"

namespace snd {

// A card laid on the felt: 44100 Hz, 0.07 s.
Signal card();
// A request the table refuses: 22050 Hz, 0.23 s.
Signal limit();
// The riffle and bridge of a shuffle: 44100 Hz, 2.56 s.
Signal ripple();

}  // namespace snd
