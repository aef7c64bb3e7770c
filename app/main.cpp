// Pontivar: a blackjack table that a blind player follows by ear.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>

#include "flow/blackjack.h"
#include "game_keeper.h"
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

// The status of a program ended by a signal, as a shell reports one killed
// by it; here the program has ended cleanly all the same. An end that no
// signal asked for (the window gone) is a close's: 0.
int endedOnRequest(int signal) {
    return signal != 0 ? 128 + signal : 0;
}

// Printed, said and shown: a player who cannot see the box hears why the
// game does not start, before the box takes the keyboard. A request to end
// that comes meanwhile ends the speech and the box (`request` set).
void showError(const std::string& message, plat::Voice* voice, const int& request) {
    std::fprintf(stderr, "pontivar: %s\n", message.c_str());
    if (voice != nullptr && voice->Count() > 0) voice->Speak(message, true);
    if (request == 0 && QGuiApplication::platformName() != "offscreen") {
        QMessageBox::critical(nullptr, QString(), QString::fromStdString(message));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A display that goes while the game writes to it breaks the pipe: the
    // write fails, and the window system's end runs, keeping the game, as
    // for any display lost. By default the signal would kill it on the spot.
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
    plat::TerminationSignal termination;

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
    plat::HoldGate& gate = real.gate;
    plat::AudioOut& audio = real.audio;
    const std::unique_ptr<plat::EspeakVoice>& voice = real.voice;
    const std::string& voiceError = real.voiceError;
    plat::QtHost& host = real.host;

    // Asked to end, the program ends cleanly, but only once the game has run
    // its first tick: a start that hangs, or a game that never ticks, is
    // then seen to fail by whoever asked. A start that has failed ends at once.
    QTimer endOnRequest;
    endOnRequest.setInterval(100);
    int request = 0;
    bool startFailed = false;
    Blackjack form(real.services);
    QObject::connect(&endOnRequest, &QTimer::timeout, [&form, &request] {
        if (form.flow.mode != Startup) QCoreApplication::exit(endedOnRequest(request));
    });
    QObject::connect(&termination, &plat::TerminationSignal::received,
                     [&endOnRequest, &request, &startFailed, &gate, &host](int signal) {
                         if (request == 0) request = signal;
                         if (startFailed) {
                             // Ends the speech's hold and any box's own loop.
                             gate.releaseAll();
                             QCoreApplication::exit(endedOnRequest(request));
                             return;
                         }
                         // A save waiting on a slow disk gives way: the end
                         // keeps what it can, for a few seconds at most.
                         host.requestEnd();
                         endOnRequest.start();
                     });
    auto failStart = [&](const std::string& message) {
        startFailed = true;
        showError(message, voice.get(), request);
        audio.stopAll();
        return request != 0 ? endedOnRequest(request) : 1;
    };

    // Nothing of the game is handed to the writer before the form loads;
    // from then on every way out leaves through the writer's bound.
    if (!noWindow.empty()) return failStart("Pontivar cannot start: " + noWindow + ".");
    if (!form.Form_Initialize(instance != nullptr && instance->PrevInstance())) return 0;
    if (instance != nullptr && instance->state() == plat::SingleInstance::State::Failed) {
        return failStart("Pontivar cannot start: " + instance->error() + ".");
    }
    try {
        form.Form_Load();
    } catch (const StartupError& e) {
        std::string message = e.what();
        if (voice == nullptr && !voiceError.empty()) message += " (" + voiceError + ")";
        return leaveProgram(form, failStart(message));
    }

    GameKeeper keeper(app, form);

    int status = 0;
    if (!host.ended()) {
        GameWindow window(form, gate);
        // A window destroyed from outside is a close that cannot ask: the
        // game is kept silently at the end, as for a request to end.
        window.onWindowGone = [&host, &endOnRequest] {
            host.requestEnd();
            endOnRequest.start();
        };
        window.show();
        status = app.exec();
    }
    audio.stopAll();
    return leaveProgram(form, status);
}
