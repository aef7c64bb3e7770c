// What a player feels: how soon the game is up, and what a tick costs when
// nothing happens (an idle table must not burn CPU).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "harness/harness.h"
#include "platform/sound/audio_out.h"
#include "platform/sound/espeak_voice.h"

namespace {

// Start-up as the window does it, up to and including the first tick.
void BM_StartToFirstTick(benchmark::State& state) {
    for (auto _ : state) {
        harness::Harness h;
        h.start();
        h.tick();
        benchmark::DoNotOptimize(h.form->flow.mode);
    }
}
BENCHMARK(BM_StartToFirstTick)->Unit(benchmark::kMillisecond);

// A whole process, from exec to the first tick and out again.
void BM_ProcessStartToFirstTick(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "pontivar-bench";
    fs::create_directories(dir);
    fs::path script = dir / "first-tick.script";
    std::ofstream(script) << "tick 1\n";
    std::string command = "XDG_CACHE_HOME='" + (dir / "cache").string() + "' XDG_CONFIG_HOME='" +
                          (dir / "config").string() + "' QT_QPA_PLATFORM=offscreen '" +
                          PONTIVAR_REPLAY + "' '" + script.string() + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("replay failed");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstTick)->Unit(benchmark::kMillisecond);

// Writing the 151 picture and sound files, as every start does.
void BM_WriteResourceFiles(benchmark::State& state) {
    harness::Harness h;
    h.start();
    for (auto _ : state) h.form->writeResourceFiles();
}
BENCHMARK(BM_WriteResourceFiles)->Unit(benchmark::kMillisecond);

// A tick with no key, nothing queued and the voice idle.
void BM_IdleTick(benchmark::State& state) {
    harness::Harness h;
    h.start();
    h.tick();
    h.waitForPlayer();
    for (auto _ : state) h.form->Engine_Timer();
}
BENCHMARK(BM_IdleTick);

// The real voice: from the text of a phrase to its sound, ready to play.
void BM_SynthesisePhrase(benchmark::State& state) {
    plat::HoldGate gate;
    plat::AudioOut out{gate};
    std::string error;
    static std::unique_ptr<plat::EspeakVoice> voice = plat::EspeakVoice::create(out, error);
    if (voice == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(voice->synthesise("Dealer shows the Ace of spades. Hand 1, 17."));
    }
}
BENCHMARK(BM_SynthesisePhrase)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Before any thread, as the game does: the speech engine's start touches
    // the environment the sound output's thread reads to find the server.
    plat::EspeakVoice::startEngine();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
