#include "snd_wav.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace snd {

namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

bool writeWav(const std::string& path, const Signal& s, Bits bits, std::string& error) {
    // Rounded here rather than by libsndfile, so that an 8-bit file holds
    // the nearest of its 256 steps and not a truncated 16-bit value.
    std::vector<short> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const double v = std::clamp(s.samples[i], -1.0, 1.0);
        pcm[i] = bits == Bits::Pcm16 ? static_cast<short>(std::lrint(v * 32767.0))
                                     : static_cast<short>(std::lrint(v * 127.0) * 256);
    }

    SF_INFO info{};
    info.samplerate = s.rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | (bits == Bits::Pcm16 ? SF_FORMAT_PCM_16 : SF_FORMAT_PCM_U8);
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file) {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    const auto count = static_cast<sf_count_t>(pcm.size());
    if (sf_write_short(file.get(), pcm.data(), count) != count) {
        error = "cannot write " + path + ": " + sf_strerror(file.get());
        return false;
    }
    // The header's sizes are only filled in on closing, so its failure counts.
    if (sf_close(file.release()) != 0) {
        error = "cannot finish " + path;
        return false;
    }
    return true;
}

}  // namespace snd
