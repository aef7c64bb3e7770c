#pragma once

#include "platform/files/file_keeper.h"
#include "platform/files/resource_store.h"
#include "platform/files/settings_store.h"
#include "platform/random_source.h"
#include "platform/sound/sound_player.h"
#include "platform/sound/voice.h"
#include "platform/window/confirm_box.h"
#include "platform/window/host.h"
#include "platform/window/text_measurer.h"

// The platform services the game runs on: real ones in the program, fakes in
// the tests and the replay runner.
struct Services {
    plat::Host& host;
    // Null when no voice could be created; start-up then stops.
    plat::Voice* voice;
    plat::SoundPlayer& sound;
    plat::ConfirmBox& confirm;
    plat::SettingsStore& settings;
    // Writes the saved files beside the game.
    plat::FileKeeper& files;
    plat::RandomSource& random;
    const plat::TextMeasurer& measurer;
    const plat::ResourceStore& resources;
    // The per-user folder with a trailing "/" (empty when none could be had).
    std::string userFolder;
    // Why there is no user folder, when there is none.
    std::string userFolderError;
};
