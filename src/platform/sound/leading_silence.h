#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Drops the silence a phrase starts with (espeak-ng opens every phrase with
// about 50 ms of it), piece by piece as the phrase is made: everything before
// the first sample louder than the threshold, nothing after it, and never
// more than `maxSkip` samples: a phrase said at volume 0 still takes its time.
class LeadingSilence {
public:
    // About -60 dB: below anything a voice says, above rounding noise.
    static constexpr int kThreshold = 32;

    explicit LeadingSilence(size_t maxSkip) : left_(maxSkip) {}

    // How many samples at the start of this piece to drop.
    size_t skip(const int16_t* samples, size_t count);
    bool over() const { return over_; }

private:
    size_t left_;
    bool over_ = false;
};

}  // namespace plat
