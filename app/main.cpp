// Pontivar: a blackjack table that a blind player follows by ear.
#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>

#include "flow/blackjack.h"
#include "game_window.h"
#include "platform/audio_out.h"
#include "platform/espeak_voice.h"
#include "platform/qt_host.h"
#include "platform/qt_services.h"
#include "platform/random_source.h"
#include "platform/user_folder.h"
#include "platform/wav_sound_player.h"

namespace {

void showError(const std::string& message) {
    std::fprintf(stderr, "pontivar: %s\n", message.c_str());
    if (QGuiApplication::platformName() != "offscreen") {
        QMessageBox::critical(nullptr, QString(), QString::fromStdString(message));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    std::string folderError;
    std::string folder = plat::GetUserFolder(folderError);

    // Another copy already running keeps the table; this one ends silently.
    std::unique_ptr<plat::SingleInstance> instance;
    if (!folder.empty()) instance = std::make_unique<plat::SingleInstance>(folder);

    plat::HoldGate gate;
    plat::AudioOut audio(gate);
    std::string voiceError;
    std::unique_ptr<plat::EspeakVoice> voice = plat::EspeakVoice::create(audio, voiceError);
    plat::WavSoundPlayer sound(audio);
    plat::QtConfirmBox confirm(gate);
    plat::QtSettingsStore settings;
    plat::RandomSource random;
    plat::QtTextMeasurer measurer;
    plat::QtHost host(gate);

    Services services{host,   voice.get(), sound,  confirm,    settings,
                      random, measurer,    folder, folderError};
    Blackjack form(services);
    if (!form.Form_Initialize(instance != nullptr && instance->PrevInstance())) return 0;
    try {
        form.Form_Load();
    } catch (const StartupError& e) {
        std::string message = e.what();
        if (voice == nullptr && !voiceError.empty()) message += " (" + voiceError + ")";
        showError(message);
        audio.stopAll();
        return 1;
    }

    int status = 0;
    if (!host.ended()) {
        GameWindow window(form, gate);
        window.show();
        status = app.exec();
    }
    audio.stopAll();
    return status;
}
