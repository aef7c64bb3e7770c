#include "platform/sound/wav_sound_player.h"

#include <sndfile.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/files/regular_file.h"

namespace plat {

namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Closes the descriptor that libsndfile reads from, after libsndfile is done with it.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) close(fd);
    }
};

// Waiting on a sound may cost this much beyond the sound itself when the
// sound path is broken.
constexpr int kWaitSlackMs = 3000;

}  // namespace

std::optional<PcmSound> readSoundFile(const std::string& path) {
    // A pipe in the sound's place would hold the game for ever, waiting for a writer.
    const FdCloser fd{openRegularForReading(path)};
    if (fd.fd < 0) return std::nullopt;
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_fd(fd.fd, SFM_READ, &info, SF_FALSE));
    if (!file || info.channels < 1 || info.samplerate < 1) return std::nullopt;

    PcmSound sound;
    sound.sampleRate = info.samplerate;
    sound.channels = std::min(info.channels, 2);
    // In chunks rather than by the header's frame count, which a damaged
    // file may get wrong. Read as floats: libsndfile scales every format to
    // -1..1 that way, while reading a float file as shorts would not scale it.
    constexpr sf_count_t kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames * info.channels));
    for (;;) {
        const sf_count_t frames = sf_readf_float(file.get(), chunk.data(), kChunkFrames);
        if (frames <= 0) break;
        for (sf_count_t f = 0; f < frames; ++f) {
            const float* frame = chunk.data() + f * info.channels;
            for (int c = 0; c < sound.channels; ++c) {
                // 32768 gives 16-bit files back exactly; a full-scale 1.0 is clipped.
                const long value = std::lrint(static_cast<double>(frame[c]) * 32768.0);
                sound.samples.push_back(static_cast<int16_t>(std::clamp(value, -32768L, 32767L)));
            }
        }
    }
    if (sound.samples.empty()) return std::nullopt;
    return sound;
}

WavSoundPlayer::WavSoundPlayer(AudioOut& out) : out_(&out) {}

WavSoundPlayer::~WavSoundPlayer() {
    // Their completions would call back into this player.
    if (!out_) return;
    for (int id : playing_) out_->stop(id);
}

void WavSoundPlayer::play(const std::string& path, bool wait) {
    if (!out_) return;
    std::optional<PcmSound> sound = readSoundFile(path);
    if (!sound) return;

    const int64_t frames = static_cast<int64_t>(sound->samples.size()) / sound->channels;
    const int lengthMs = static_cast<int>(frames * 1000 / sound->sampleRate) + 1;
    // Shared with the completion, which may come after a timed-out wait.
    auto ended = std::make_shared<bool>(false);
    auto id = std::make_shared<int>(0);
    *id = out_->play(std::move(sound->samples), sound->sampleRate, sound->channels,
                     [this, ended, id] {
                         *ended = true;
                         playing_.erase(*id);
                     });
    playing_.insert(*id);
    if (wait) out_->holdUntil([ended] { return *ended; }, lengthMs + kWaitSlackMs);
}

}  // namespace plat
