#include "platform/sound/sound_converter.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace plat {

struct SoundConverter::State {
    soxr_t soxr = nullptr;
    ~State() {
        if (soxr != nullptr) soxr_delete(soxr);
    }
};

SoundConverter::SoundConverter(int sampleRate, int channels)
    : channels_(channels), ratio_(static_cast<double>(kOutputRate) / sampleRate) {
    if (sampleRate != kOutputRate) {
        // High quality costs a phrase well under a millisecond here: a
        // twentieth of what libsamplerate's fastest sinc took, and the cost
        // of a phrase is time the game's thread holds the next tick back.
        soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
        io.flags |= SOXR_NO_DITHER;  // the same sound makes the same samples
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        // On the caller's thread only: no pool of threads of its own.
        const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
        soxr_error_t error = nullptr;
        state_ = std::make_unique<State>();
        state_->soxr = soxr_create(sampleRate, kOutputRate, static_cast<unsigned>(channels), &error,
                                   &io, &quality, &runtime);
        if (state_->soxr == nullptr || error != nullptr) state_.reset();
    }
}

SoundConverter::~SoundConverter() = default;

int64_t SoundConverter::outputFrames(int64_t frames, int sampleRate) {
    return static_cast<int64_t>(
        std::llround(static_cast<double>(frames) * kOutputRate / std::max(sampleRate, 1)));
}

std::vector<int16_t> SoundConverter::push(const int16_t* samples, size_t sampleCount, bool last) {
    const size_t inFrames = sampleCount / static_cast<size_t>(channels_);
    const auto channels = static_cast<size_t>(channels_);
    std::vector<int16_t> converted;
    if (state_) {
        // Room for what this piece makes plus what the filter held back;
        // more is asked for until it is all out.
        converted.resize(
            (static_cast<size_t>(std::ceil(static_cast<double>(inFrames) * ratio_)) + 1024) *
            channels);
        size_t outFrames = 0;
        size_t used = 0;
        for (;;) {
            const size_t room = converted.size() / channels - outFrames;
            size_t taken = 0;
            size_t made = 0;
            // A null input tells it no more will come, and brings out the rest.
            const int16_t* in = last && used == inFrames ? nullptr : samples + used * channels;
            if (soxr_process(state_->soxr, in, inFrames - used, &taken,
                             converted.data() + outFrames * channels, room, &made) != nullptr) {
                break;
            }
            if (in != nullptr && taken == 0 && made == 0) break;  // refuses more: keep what came
            used += taken;
            outFrames += made;
            if (used == inFrames && (!last || (in == nullptr && made == 0))) break;
            if (made == room) converted.resize(converted.size() + 1024 * channels);
        }
        converted.resize(outFrames * channels);
    } else {
        converted.assign(samples, samples + inFrames * channels);
    }
    if (channels_ == 2) return converted;
    std::vector<int16_t> out(converted.size() * 2);
    for (size_t f = 0; f < converted.size(); ++f) out[f * 2] = out[f * 2 + 1] = converted[f];
    return out;
}

}  // namespace plat
