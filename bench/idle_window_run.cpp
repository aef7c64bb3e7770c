// The real window left alone: what it costs while the game waits for a key.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "flow/blackjack.h"
#include "game_window.h"
#include "platform/files/user_folder.h"
#include "platform/qt_services.h"
#include "platform/random_source.h"
#include "platform/sound/audio_out.h"
#include "platform/sound/espeak_voice.h"
#include "platform/sound/wav_sound_player.h"
#include "platform/window/qt_host.h"
#include "process_figures.h"
#include "real_services.h"
#include "window_runs.h"

namespace bench {

namespace {

// How long the bare timer's floor is measured, before the game is built.
constexpr int kEmptyTimerSeconds = 10;

// Counts the paint events that reach the watched widget, so that measureIdle can report paints per
// second.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    // Returning false lets every event, paints included, go on to the widget as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Leaves the window alone for `seconds` and prints what that cost.
void measureIdle(const char* screen, int seconds, const PaintCounter& counter,
                 const plat::AudioOut& audio) {
    // Each figure is a before-and-after difference over the same wall time, printed as a
    // percentage of one processor.
    const CpuSeconds before = cpuSeconds();
    // Finds the sound output's thread by the name that thread gave itself.
    const double soundBefore = threadCpuSeconds("pontivar-sound");
    const int64_t wakeupsBefore = audio.stats().wakeups;
    const int paintsBefore = counter.paints;
    QElapsedTimer wall;
    wall.start();
    runEventsFor(seconds * 1000);
    const double elapsed = wall.elapsed() / 1000.0;
    const CpuSeconds after = cpuSeconds();
    // For example, 0.05 s of process time over 10 s of wall time prints 0.500.
    std::printf("idle_cpu_%s %.3f\n", screen, 100 * (after.process - before.process) / elapsed);
    std::printf("idle_cpu_main_thread_%s %.3f\n", screen,
                100 * (after.mainThread - before.mainThread) / elapsed);
    std::printf("idle_cpu_sound_thread_%s %.3f\n", screen,
                100 * (threadCpuSeconds("pontivar-sound") - soundBefore) / elapsed);
    std::printf("idle_sound_wakeups_per_second_%s %.2f\n", screen,
                static_cast<double>(audio.stats().wakeups - wakeupsBefore) / elapsed);
    std::printf("idle_paints_per_second_%s %.2f\n", screen,
                (counter.paints - paintsBefore) / elapsed);
    std::fflush(stdout);
}

}  // namespace

// A nested event loop that quits on a single-shot timer tied to it, so the window's events, timers
// and sound keep running for `ms`.
void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// `done` is checked before each 50 ms slice, so the wait can overrun `timeoutMs` by up to one
// slice; false only once the time has passed with `done` still false.
bool runEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        runEventsFor(50);
    }
    return true;
}

// Returns 1 unless both the title and the betting screens were measured.
int runIdleWindow(int idleSeconds) {
    // The floor: what the 100 ms tick costs this machine before the game does
    // anything in it.
    {
        // A coarse 100 ms timer with an empty slot, and only the main thread's time counted.
        QTimer empty;
        empty.setInterval(100);
        empty.setTimerType(Qt::CoarseTimer);
        QObject::connect(&empty, &QTimer::timeout, [] {});
        empty.start();
        const CpuSeconds before = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runEventsFor(kEmptyTimerSeconds * 1000);
        std::printf(
            "idle_cpu_empty_timer %.3f\n",
            100 * (cpuSeconds().mainThread - before.mainThread) / (wall.elapsed() / 1000.0));
    }

    // The services of the program itself, as main() builds them.
    std::string folderError;
    std::string folder = plat::GetUserFolder(folderError);
    RealServices real(folder, folderError);
    plat::HoldGate& gate = real.gate;
    plat::AudioOut& audio = real.audio;
    const std::unique_ptr<plat::EspeakVoice>& voice = real.voice;
    const std::string& voiceError = real.voiceError;
    Blackjack form(real.services);
    int status = 1;
    try {
        form.Form_Initialize(false);
        form.Form_Load();
        GameWindow window(form, gate);
        window.show();
        // Installed after show(); measureIdle counts only the paints between its own two readings.
        PaintCounter counter(window.canvas());

        // The game waits for the player once all it had to say is said.
        auto waitsIn = [&](int mode) {
            // The returned check keeps `form` and `voice` by reference and `mode` by copy, so it
            // can be called repeatedly inside runEventsUntil.
            return [&form, &voice, mode] {
                return form.flow.mode == mode && form.engine.speechQueue.empty() &&
                       voice->RunningState() == plat::Voice::Done;
            };
        };
        auto press = [&](Qt::Key key) {
            // sendEvent delivers the key to the canvas at once, without the event queue.
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&window.canvas(), &event);
        };
        constexpr int kSayingMs = 60000;
        if (!runEventsUntil(waitsIn(OpeningScreen), kSayingMs)) {
            std::fprintf(stderr, "the title screen never fell quiet\n");
        } else {
            // A second of settling before any figure is taken.
            runEventsFor(1000);
            std::printf("rss_title_mib %.1f\n", residentMiB());
            measureIdle("title", idleSeconds, counter, audio);
            // F9 and then Return start a new game; only the wait for the betting screen decides
            // success.
            press(Qt::Key_F9);
            runEventsUntil(waitsIn(NewGameDialog), kSayingMs);
            press(Qt::Key_Return);
            if (!runEventsUntil(waitsIn(Betting), kSayingMs)) {
                std::fprintf(stderr, "the betting screen never fell quiet\n");
            } else {
                runEventsFor(1000);
                measureIdle("betting", idleSeconds, counter, audio);
                status = 0;
            }
        }
    } catch (const std::exception& e) {
        // The voice's error is printed beside the exception's message.
        std::fprintf(stderr, "%s %s\n", e.what(), voiceError.c_str());
    }
    // Reached on success, on a screen that never fell quiet and after an exception alike.
    audio.stopAll();
    return status;
}

}  // namespace bench
