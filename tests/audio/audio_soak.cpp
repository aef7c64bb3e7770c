// The real game with its real voice and sound effects, played by random keys
// at a real pace for a given time, while scripts/audio_soak.sh kills and
// restarts the sound server around it. Ends with status 0 and its figures
// when nothing went wrong; a crash or a sanitizer report ends it otherwise.
//
//   pontivar-audio-soak SECONDS
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "flow/game_phase.h"
#include "harness/real_sound_game.h"
#include "platform/sound/sound_converter.h"

namespace {

// The real voice, counted, with how far a waiting Speak ran past the time
// its text takes to say.
class CountingVoice final : public plat::Voice {
public:
    explicit CountingVoice(plat::EspeakVoice& voice) : voice_(voice) {}
    void Speak(const std::string& text, bool wait) override {
        ++phrases;
        if (!wait) {
            voice_.Speak(text, false);
            return;
        }
        QElapsedTimer clock;
        clock.start();
        voice_.Speak(text, true);
        ++waited;
        longestWaitMs = std::max(longestWaitMs, clock.elapsed());
    }
    void setRate(int rate) override { voice_.setRate(rate); }
    void setVolume(int volume) override { voice_.setVolume(volume); }
    int Count() const override { return voice_.Count(); }
    std::string GetDescription(int index) const override { return voice_.GetDescription(index); }
    void selectVoice(int index) override { voice_.selectVoice(index); }
    int RunningState() const override { return voice_.RunningState(); }

    long phrases = 0;
    long waited = 0;
    qint64 longestWaitMs = 0;

private:
    plat::EspeakVoice& voice_;
};

class CountingSound final : public plat::SoundPlayer {
public:
    explicit CountingSound(plat::SoundPlayer& player) : player_(player) {}
    void play(const std::string& path, bool wait) override {
        ++sounds;
        player_.play(path, wait);
    }
    long sounds = 0;

private:
    plat::SoundPlayer& player_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
        return 2;
    }
    const int seconds = std::atoi(argv[1]);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Before any thread, as the game does: the speech engine's start touches
    // the environment the sound output's thread reads to find the server.
    plat::EspeakVoice::startEngine();
    QApplication app(argc, argv);
    auto game = harness::RealSoundGame::create();
    if (game == nullptr) return 1;
    plat::EspeakVoice* espeak = &game->voice();
    plat::AudioOut* audio = &game->audio();
    plat::HoldGate& gate = game->gate();
    plat::QtHost& host = game->host();
    CountingVoice voice(*espeak);
    CountingSound sound(game->sound());
    if (!game->start(voice, sound)) return 1;
    Blackjack* form = &game->form();

    // Mostly the keys that play a round, now and then one that says more.
    const int keys[] = {vk::Enter, vk::Enter, vk::Enter, vk::Right, vk::Right,
                        vk::Left,  vk::Up,    vk::Down,  vk::Space, vk::F9};
    std::mt19937 pick(12345);
    long ticks = 0;
    long presses = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (gate.held() || host.ended()) return;
        plat::HoldGate::Scope event(gate);
        form->Engine_Timer();
        ++ticks;
    });
    tick.start(100);
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (gate.held() || host.ended()) return;
        plat::HoldGate::Scope event(gate);
        form->Form_KeyDown(keys[pick() % std::size(keys)], 0);
        ++presses;
    });
    press.start(350);

    long connectedChecks = 0;
    long checks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++checks;
        if (audio->connected()) ++connectedChecks;
    });
    watch.start(250);

    QTimer::singleShot(seconds * 1000, &app, [&] {
        tick.stop();
        press.stop();
        gate.releaseAll();
        app.quit();
    });
    // A hold under way when the time is up ends with the loop.
    app.exec();

    const plat::PulseOutput::Stats stats = audio->stats();
    std::printf(
        "soak: %d s, %ld ticks, %ld keys, %ld phrases (%ld waited for, longest wait %lld ms), "
        "%d given up; %ld sounds; streams opened %d, lost %d; %.1f s of sound written, "
        "%d underruns, %d stalls; connected %ld%% of the time; game ended: %s\n",
        seconds, ticks, presses, voice.phrases, voice.waited,
        static_cast<long long>(voice.longestWaitMs), espeak->waitsGivenUp(), sound.sounds,
        stats.connects, stats.losses, static_cast<double>(stats.framesWritten) / plat::kOutputRate,
        stats.underruns, stats.stalls, checks > 0 ? connectedChecks * 100 / checks : 0,
        host.ended() ? "yes" : "no");
    // Before the voice and player that the form speaks through.
    game.reset();
    return 0;
}
