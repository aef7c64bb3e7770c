// What keeping the game costs the tick that keeps it: once the opening deal
// is dealt and once the round is settled, the game writes its saved game,
// preferences and voice settings as the unload handler does, each file
// flushed to the disk with its folder. A player must not hear it as a pause
// before the next phrase.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "harness/harness.h"
#include "platform/qt_services.h"

namespace {

namespace fs = std::filesystem;

// One write a repetition, so that the worst write shows, not an average.
void BM_KeepTheGame(benchmark::State& state) {
    // The working folder, not /tmp: a desktop's cache is on the disk, and
    // /tmp may be memory, where a flush costs nothing.
    const fs::path folder = fs::current_path() / ("pontivar-keep-" + std::to_string(getpid()));
    fs::create_directories(folder / "config");
    // The voice settings through the desktop's own store, as the program keeps them.
    const char* configBefore = std::getenv("XDG_CONFIG_HOME");
    const std::string configHome = configBefore != nullptr ? configBefore : "";
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    {
        plat::QtSettingsStore settings;
        harness::Options options;
        options.userFolder = folder.string() + "/";
        options.settings = &settings;
        harness::Harness h(options);
        h.start();
        h.tick();
        h.waitForPlayer();
        h.key(vk::F9);
        h.key(vk::Enter);
        h.waitForPlayer();
        h.key(vk::Enter);
        h.waitForPlayer();
        for (auto _ : state) h.form->Form_Unload();
    }
    if (configBefore != nullptr) {
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_KeepTheGame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) {
                            return *std::max_element(v.begin(), v.end());
                        })
    ->ReportAggregatesOnly(true);

}  // namespace
