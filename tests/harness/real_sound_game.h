#pragma once

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "flow/blackjack.h"
#include "harness/fakes.h"
#include "platform/files/resources.h"
#include "platform/qt_services.h"
#include "platform/random_source.h"
#include "platform/sound/audio_out.h"
#include "platform/sound/espeak_voice.h"
#include "platform/sound/wav_sound_player.h"
#include "platform/window/qt_host.h"

namespace harness {

// The real game with its real voice and sound effects through the one sound
// output, without a window: boxes are answered by a script and settings kept
// in memory. For programs that listen to the game on a sound server. Needs a
// QApplication, made after EspeakVoice::startEngine().
class RealSoundGame {
public:
    // With a player's folder of its own; null, with the reason told on the
    // standard error, when that or the voice cannot be had.
    static std::unique_ptr<RealSoundGame> create();
    // Sounds in flight are stopped by the output's going, before the voice
    // and player that wait on them.
    ~RealSoundGame();

    // Loads the game, speaking through `voice` and playing through `sound`
    // (the real ones, or what wraps them); false when it cannot start.
    bool start(plat::Voice& voice, plat::SoundPlayer& sound);
    bool start() { return start(*voice_, wav_); }

    Blackjack& form() { return *form_; }
    plat::EspeakVoice& voice() { return *voice_; }
    plat::SoundPlayer& sound() { return wav_; }
    plat::AudioOut& audio() { return *audio_; }
    plat::HoldGate& gate() { return gate_; }
    plat::QtHost& host() { return host_; }

private:
    RealSoundGame();

    QTemporaryDir folder_;
    plat::HoldGate gate_;
    std::unique_ptr<plat::AudioOut> audio_;
    std::unique_ptr<plat::EspeakVoice> voice_;
    plat::WavSoundPlayer wav_;
    Transcript transcript_;
    FakeConfirm confirm_{transcript_};
    MemorySettings settings_;
    plat::InlineFileKeeper files_{settings_};
    plat::RandomSource random_;
    plat::QtTextMeasurer measurer_;
    plat::QtHost host_{gate_};
    plat::EmbeddedResources resources_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Blackjack> form_;
};

}  // namespace harness
