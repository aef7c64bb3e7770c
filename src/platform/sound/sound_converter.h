#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// The output stream's format: every sound is brought to it before mixing.
constexpr int kOutputRate = 44100;

// Brings 16-bit sound at any rate, mono or stereo, to the output's rate in
// stereo, piece by piece: a phrase can be converted as it is synthesised.
class SoundConverter {
public:
    SoundConverter(int sampleRate, int channels);
    ~SoundConverter();
    SoundConverter(const SoundConverter&) = delete;
    SoundConverter& operator=(const SoundConverter&) = delete;

    // Interleaved input samples in; the stereo frames they make so far out.
    // `last` flushes what the resampler still holds.
    std::vector<int16_t> push(const int16_t* samples, size_t sampleCount, bool last);

    // Frames of output that `frames` of input at `sampleRate` become.
    static int64_t outputFrames(int64_t frames, int sampleRate);

private:
    struct State;
    int channels_;
    double ratio_;
    std::unique_ptr<State> state_;  // null when no resampling is needed
};

}  // namespace plat
