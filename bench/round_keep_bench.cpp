// What keeping the game costs the tick that keeps it: after every card taken
// and once the round is settled, the game makes the texts of its saved game
// and preferences and hands them to the writer, which writes them beside the
// game, each file flushed to the disk with its folder. A player must not hear
// it as a pause before the next phrase. What the writer itself takes (what
// leaving waits for) is measured apart.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "flow/game_phase.h"
#include "flow/saved_files.h"
#include "harness/harness.h"
#include "platform/files/file_keeper_thread.h"
#include "platform/qt_services.h"

namespace {

namespace fs = std::filesystem;

// A new one-player game, at its first bets.
void openTheBets(harness::Harness& h) {
    h.start();
    h.tick();
    h.waitForPlayer();
    h.key(vk::F9);
    h.key(vk::Enter);
    h.waitForPlayer();
}

// A one-player game dealt on the real disk and settings store, in the
// working folder, not /tmp: a desktop's cache is on the disk, and /tmp may be
// memory, where a flush costs nothing. `measure` runs with the game and the
// keeper that writes its files.
void withDealtGame(const std::function<void(harness::Harness&, plat::FileKeeper&)>& measure) {
    const fs::path folder = fs::current_path() / ("pontivar-keep-" + std::to_string(getpid()));
    fs::create_directories(folder / "config");
    // The voice settings through the desktop's own store, as the program keeps them.
    const char* configBefore = std::getenv("XDG_CONFIG_HOME");
    const std::string configHome = configBefore != nullptr ? configBefore : "";
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    {
        plat::QtSettingsStore settings;
        plat::FileKeeperThread keeper(settings);
        harness::Options options;
        options.userFolder = folder.string() + "/";
        options.settings = &settings;
        options.files = &keeper;
        harness::Harness h(options);
        openTheBets(h);
        h.key(vk::Enter);
        h.waitForPlayer();
        measure(h, keeper);
        keeper.waitUntilPlaced(-1);
    }
    if (configBefore != nullptr) {
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    fs::remove_all(folder);
}

// One keep a repetition, so that the worst shows, not an average: the texts
// made and handed over, and what the game then reads back of the writes, as
// a card taken does.
void BM_KeepTheGame(benchmark::State& state) {
    withDealtGame([&](harness::Harness& h, plat::FileKeeper& keeper) {
        const std::string folder = h.folder();
        for (auto _ : state) {
            keeper.keep({{{folder + kSavedGameFile, savedGameText(h.form->table)},
                          {folder + kPreferencesFile, preferencesText(h.form->flow.preferences)}},
                         {},
                         {}});
            benchmark::DoNotOptimize(keeper.state());
        }
    });
}

// One save written to the disk a repetition, as leaving writes it and waits.
void BM_WriteTheGame(benchmark::State& state) {
    withDealtGame([&](harness::Harness& h, plat::FileKeeper&) {
        for (auto _ : state) h.form->Form_Unload(3000);
    });
}

// Each one write a repetition, so that the worst shows, with its maximum.
void everyWrite(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(200)
        ->ComputeStatistics(
            "max",
            [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}
BENCHMARK(BM_KeepTheGame)->Apply(everyWrite);
BENCHMARK(BM_WriteTheGame)->Apply(everyWrite);

// The pace of a round on a disk whose every keep takes 1.5 s (a disk spinning
// up, a network home): the deal, a stand and the settlement played with the
// files written beside the game (1), and on the game's own thread as before
// (0). The round's own time is what the player waits between the phrases.
void BM_RoundOnASlowDisk(benchmark::State& state) {
    const bool beside = state.range(0) == 1;
    harness::MemorySettings settings;
    plat::FlushedCopies copies;
    auto slowWrite = [&](const plat::KeepRequest& request, plat::KeptState& kept) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        plat::writeKeepRequest(request, settings, copies, kept);
    };
    struct SlowInline : plat::FileKeeper {
        std::function<void(const plat::KeepRequest&, plat::KeptState&)> write;
        plat::KeptState kept;
        void keep(plat::KeepRequest request) override { write(request, kept); }
        bool waitUntilPlaced(int) override { return true; }
        plat::KeptState state() const override { return kept; }
    };
    for (auto _ : state) {
        state.PauseTiming();
        plat::FileKeeperThread thread(plat::FileKeeperThread::Steps{slowWrite, {}, {}});
        SlowInline inlineKeeper;
        inlineKeeper.write = slowWrite;
        harness::Options options;
        options.files = beside ? static_cast<plat::FileKeeper*>(&thread) : &inlineKeeper;
        harness::Harness h(options);
        openTheBets(h);
        state.ResumeTiming();
        h.key(vk::Enter);
        h.waitForPlayer();
        while (h.form->flow.mode == PlayerTurn) {
            h.key(vk::Right);
            h.key(vk::Enter);
            h.waitForPlayer();
        }
        state.PauseTiming();
        thread.waitUntilPlaced(-1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoundOnASlowDisk)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
