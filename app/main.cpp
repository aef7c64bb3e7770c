// Pontivar: a blackjack table that a blind player follows by ear.
#include <QApplication>
#include <QMessageBox>

#include <csignal>
#include <cstdio>
#include <memory>

#include "flow/blackjack.h"
#include "game_window.h"
#include "platform/files/user_folder.h"
#include "platform/process/heap_tuning.h"
#include "platform/process/single_instance.h"
#include "platform/process/termination_signal.h"
#include "platform/qt_services.h"
#include "platform/random_source.h"
#include "platform/sound/audio_out.h"
#include "platform/sound/espeak_voice.h"
#include "platform/sound/wav_sound_player.h"
#include "platform/window/qt_host.h"
#include "platform/window/window_system.h"
#include "program_end.h"
#include "real_services.h"

namespace {

// Printed, said and shown: a player who cannot see the box hears why the
// game does not start, before the box takes the keyboard. A request to end
// that comes meanwhile ends the speech and the box.
void showError(const std::string& message, plat::Voice* voice, const ProgramEnd& end) {
    std::fprintf(stderr, "pontivar: %s\n", message.c_str());
    if (voice != nullptr && voice->Count() > 0) voice->Speak(message, true);
    if (end.request() == 0 && QGuiApplication::platformName() != "offscreen") {
        QMessageBox::critical(nullptr, QString(), QString::fromStdString(message));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // An X display that goes while the game writes to it breaks the pipe:
    // the write fails, and Qt's exit() runs the end, keeping the game, as for
    // any X display lost. By default the signal would kill it on the spot.
    std::signal(SIGPIPE, SIG_IGN);
    // A request to end is taken from the very start; until the game runs it
    // ends the program at once.
    plat::TerminationSignal::catchRequests();
    plat::releaseLargeBlocksWhenFreed();
    // Before any thread: the speech engine's start touches the environment.
    // Whether it started is known again when the voice is made.
    plat::EspeakVoice::startEngine();

    // Without a window system Qt would end the program before a word is said:
    // then the application is made without one, only to say why.
    const std::string noWindow = plat::windowSystemUnreachable(argc, argv);
    int qtArgc = argc;
    if (!noWindow.empty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qtArgc = 1;  // nor may an argument choose a platform
    }
    QApplication app(qtArgc, argv);

    std::string folderError;
    std::string folder = plat::GetUserFolder(folderError);

    // Another copy already running keeps the table; this one ends silently.
    // A folder that takes no lock file is no sign of another copy: it ends
    // start-up with a message below.
    std::unique_ptr<plat::SingleInstance> instance;
    if (noWindow.empty() && !folder.empty()) {
        instance = std::make_unique<plat::SingleInstance>(folder);
    }

    RealServices real(folder, folderError);
    plat::AudioOut& audio = real.audio;
    const std::unique_ptr<plat::EspeakVoice>& voice = real.voice;
    const std::string& voiceError = real.voiceError;
    plat::QtHost& host = real.host;

    Blackjack form(real.services);
    // From here on every way out the program sees leaves through the end;
    // program_end.h names those it never sees.
    ProgramEnd end(app, form, host, real.gate);
    auto failStart = [&](const std::string& message) {
        end.startFailed();
        showError(message, voice.get(), end);
        audio.stopAll();
        return end.leave(end.statusOr(1));
    };

    if (!noWindow.empty()) return failStart("Pontivar cannot start: " + noWindow + ".");
    if (!form.Form_Initialize(instance != nullptr && instance->PrevInstance())) {
        return end.leave(end.statusOr(0));
    }
    if (instance != nullptr && instance->state() == plat::SingleInstance::State::Failed) {
        return failStart("Pontivar cannot start: " + instance->error() + ".");
    }
    try {
        form.Form_Load();
    } catch (const StartupError& e) {
        std::string message = e.what();
        if (voice == nullptr && !voiceError.empty()) message += " (" + voiceError + ")";
        return failStart(message);
    }
    end.gameLoaded();

    int status = 0;
    if (!host.ended()) {
        GameWindow window(form, real.gate);
        window.onWindowGone = [&end] { end.windowGone(); };
        window.show();
        status = app.exec();
    }
    audio.stopAll();
    return end.leave(status);
}
