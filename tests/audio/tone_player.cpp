// Plays one tone through the game's sound output and reports what the output
// counted, for the sound-server tests that hold the whole process still
// (SIGSTOP) as a busy machine may.
//
//   pontivar-tone-player MILLISECONDS [WAIT_MS]
//
// Waits WAIT_MS (default 0) after the stream opens, prints "playing" as it
// hands the tone on, and once the tone is over "stalls N underruns N".
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/sound/audio_out.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s MILLISECONDS [WAIT_MS]\n", argv[0]);
        return 2;
    }
    const int ms = std::atoi(argv[1]);
    const int waitMs = argc == 3 ? std::atoi(argv[2]) : 0;
    QCoreApplication app(argc, argv);
    plat::HoldGate gate;
    plat::AudioOut out{gate};
    QElapsedTimer clock;
    clock.start();
    while (!out.connected() && clock.elapsed() < 2000) QTest::qWait(5);
    if (!out.connected()) {
        std::fprintf(stderr, "no sound server\n");
        return 1;
    }
    QTest::qWait(waitMs);

    constexpr int kRate = 44100;
    std::vector<int16_t> tone(static_cast<size_t>(kRate) * ms / 1000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = i % 2 == 0 ? 12000 : -12000;
    bool ended = false;
    out.play(std::move(tone), kRate, 1, [&] { ended = true; });
    std::printf("playing\n");
    std::fflush(stdout);
    clock.restart();
    while (!ended && clock.elapsed() < ms + 5000) QTest::qWait(5);
    const plat::PulseOutput::Stats stats = out.stats();
    std::printf("stalls %d underruns %d\n", stats.stalls, stats.underruns);
    return ended ? 0 : 1;
}
