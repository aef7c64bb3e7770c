#pragma once

#include <memory>
#include <string>

#include "flow/services.h"
#include "platform/files/file_keeper_thread.h"
#include "platform/files/resources.h"
#include "platform/qt_services.h"
#include "platform/random_source.h"
#include "platform/sound/audio_out.h"
#include "platform/sound/espeak_voice.h"
#include "platform/sound/wav_sound_player.h"
#include "platform/window/hold_gate.h"
#include "platform/window/qt_host.h"

// The real platform services the program runs on, built in the order they
// depend on one another. Needs a QApplication, and must go before it.
struct RealServices {
    explicit RealServices(std::string folder, std::string folderError)
        : voice(plat::EspeakVoice::create(audio, voiceError)),
          services{host,
                   voice.get(),
                   sound,
                   confirm,
                   settings,
                   files,
                   random,
                   measurer,
                   resources,
                   std::move(folder),
                   std::move(folderError)} {}

    // Before the sound output's thread, which reads the environment to find
    // the server: the speech engine's start touches it. (A program that
    // started the engine before any thread of its own loses nothing here.)
    bool engineStarted = plat::EspeakVoice::startEngine();
    plat::HoldGate gate;
    plat::AudioOut audio{gate};
    std::string voiceError;
    std::unique_ptr<plat::EspeakVoice> voice;
    plat::WavSoundPlayer sound{audio};
    plat::QtConfirmBox confirm{gate};
    plat::QtSettingsStore settings;
    plat::FileKeeperThread files{settings};
    plat::RandomSource random;
    plat::QtTextMeasurer measurer;
    plat::EmbeddedResources resources;
    plat::QtHost host{gate};
    Services services;
};
