#pragma once

#include <QPointer>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sound/audio_out.h"
#include "platform/sound/sound_player.h"

namespace plat {

// A sound file as 16-bit samples, interleaved when stereo.
struct PcmSound {
    std::vector<int16_t> samples;
    int sampleRate = 0;
    int channels = 0;  // 1 or 2
};

// Any file libsndfile reads, at its own sample rate. A file with more than two
// channels keeps its first two. Nothing for a missing, unreadable or empty file.
std::optional<PcmSound> readSoundFile(const std::string& path);

// Plays WAV files through the shared AudioOut, over the voice if need be.
class WavSoundPlayer final : public SoundPlayer {
public:
    // `out` must outlive the player.
    explicit WavSoundPlayer(AudioOut& out);
    ~WavSoundPlayer() override;

    WavSoundPlayer(const WavSoundPlayer&) = delete;
    WavSoundPlayer& operator=(const WavSoundPlayer&) = delete;

    void play(const std::string& path, bool wait) override;

private:
    QPointer<AudioOut> out_;
    std::set<int> playing_;
};

}  // namespace plat
