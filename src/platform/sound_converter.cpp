/*
 * Brings 16-bit interleaved sound at any rate, mono or stereo, to kOutputRate in stereo through
 * libsamplerate, one piece at a time. The constructor makes a converter only when the rates
 * differ. Each push turns the piece into floats, runs src_process until the input is used up, and
 * turns the floats back into clamped 16-bit stereo frames. Without a converter, push copies the
 * frames across at their own rate.
 */
#include "platform/sound_converter.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

namespace plat {

struct SoundConverter::State {
    SRC_STATE* src = nullptr;
    ~State() {
        if (src != nullptr) src_delete(src);
    }
};

SoundConverter::SoundConverter(int sampleRate, int channels)
    : channels_(channels), ratio_(static_cast<double>(kOutputRate) / sampleRate) {
    if (sampleRate != kOutputRate) {
        int error = 0;
        state_ = std::make_unique<State>();
        // The fastest band-limited converter: a card click keeps its edge,
        // and a phrase's piece costs well under a millisecond.
        state_->src = src_new(SRC_SINC_FASTEST, channels, &error);
        // If src_new fails, the state is dropped, and push then copies samples instead of
        // resampling.
        if (state_->src == nullptr) state_.reset();
    }
}

SoundConverter::~SoundConverter() = default;

// For example, 22050 input frames at 22050 Hz become 44100 output frames. The max keeps a zero or
// negative rate from dividing by zero.
int64_t SoundConverter::outputFrames(int64_t frames, int sampleRate) {
    return static_cast<int64_t>(
        std::llround(static_cast<double>(frames) * kOutputRate / std::max(sampleRate, 1)));
}

std::vector<int16_t> SoundConverter::push(const int16_t* samples, size_t sampleCount, bool last) {
    const size_t inFrames = sampleCount / static_cast<size_t>(channels_);
    std::vector<float> converted;
    size_t outFrames = 0;
    if (state_) {
        // Never empty: libsamplerate refuses a null input even with nothing in it.
        std::vector<float> in(std::max<size_t>(inFrames * channels_, 1));
        if (inFrames > 0) {
            src_short_to_float_array(samples, in.data(), static_cast<int>(inFrames * channels_));
        }
        // Room for what this piece makes plus what the filter held back.
        converted.resize(
            (static_cast<size_t>(std::ceil(static_cast<double>(inFrames) * ratio_)) + 256) *
            channels_);
        SRC_DATA data{};
        data.data_in = in.data();
        data.input_frames = static_cast<long>(inFrames);
        data.data_out = converted.data();
        data.output_frames = static_cast<long>(converted.size() / channels_);
        data.end_of_input = last ? 1 : 0;
        data.src_ratio = ratio_;
        // Each pass moves the input and output pointers past what the converter used and made, so
        // the next call carries on from there.
        for (;;) {
            if (src_process(state_->src, &data) != 0) break;
            outFrames += static_cast<size_t>(data.output_frames_gen);
            data.data_in += data.input_frames_used * channels_;
            data.input_frames -= data.input_frames_used;
            data.data_out += data.output_frames_gen * channels_;
            data.output_frames -= data.output_frames_gen;
            // Done once the input is used up and, at the end, nothing more comes out.
            if (data.input_frames == 0 && (!last || data.output_frames_gen == 0)) break;
            // When the output is full, it grows by 1024 frames. data_out is pointed again
            // afterwards, because the resize may move the buffer.
            if (data.output_frames == 0) {
                const size_t used = outFrames * channels_;
                converted.resize(converted.size() + 1024 * channels_);
                data.data_out = converted.data() + used;
                data.output_frames = 1024;
            }
        }
    } else {
        converted.resize(inFrames * channels_);
        src_short_to_float_array(samples, converted.data(), static_cast<int>(converted.size()));
        outFrames = inFrames;
    }

    std::vector<int16_t> out(outFrames * 2);
    for (size_t f = 0; f < outFrames; ++f) {
        for (int c = 0; c < 2; ++c) {
            // A mono frame has one sample at f, and it is written to both the left and right
            // channels.
            const float v = converted[f * channels_ + (channels_ == 1 ? 0 : c)];
            // A full-scale 1.0 becomes 32768, which is clipped to 32767.
            out[f * 2 + c] =
                static_cast<int16_t>(std::clamp(std::lrint(v * 32768.0f), -32768L, 32767L));
        }
    }
    return out;
}

}  // namespace plat
