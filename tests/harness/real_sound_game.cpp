/*
 * Builds the real game with real speech and sound effects over one audio output, with no window,
 * for listening to it. create makes the object and checks its temporary folder and the voice,
 * returning null if either fails. start then builds the Services and loads the form.
 */
#include "harness/real_sound_game.h"

#include <cstdio>

namespace harness {

RealSoundGame::RealSoundGame() : audio_(std::make_unique<plat::AudioOut>(gate_)), wav_(*audio_) {}

RealSoundGame::~RealSoundGame() {
    // The form is released first, then the voice, then the output; the wave player, being a
    // member, is destroyed after this body.
    form_.reset();
    voice_.reset();
    audio_.reset();
}

std::unique_ptr<RealSoundGame> RealSoundGame::create() {
    std::unique_ptr<RealSoundGame> game(new RealSoundGame());
    if (!game->folder_.isValid()) {
        std::fprintf(stderr, "no folder for the player\n");
        return nullptr;
    }
    std::string error;
    game->voice_ = plat::EspeakVoice::create(*game->audio_, error);
    if (game->voice_ == nullptr) {
        std::fprintf(stderr, "no voice: %s\n", error.c_str());
        return nullptr;
    }
    return game;
}

bool RealSoundGame::start(plat::Voice& voice, plat::SoundPlayer& sound) {
    services_ = std::make_unique<Services>(Services{host_, &voice, sound, confirm_, settings_,
                                                    files_, random_, measurer_, resources_,
                                                    folder_.path().toStdString() + "/", ""});
    form_ = std::make_unique<Blackjack>(*services_);
    if (!form_->Form_Initialize(false)) return false;
    form_->Form_Load();
    form_->Form_Activate();
    return true;
}

}  // namespace harness
