// What a player hears of the sound path, in one run: from Speak to the first
// sample of the phrase handed to the sound server (or, with none, to the
// output's clock), what a phrase and an effect cost the game's thread, and
// libespeak-ng's own time to its first piece of the same phrase, the floor
// under the first figure. Run it with a sound server for the real thing:
//   eval "$(scripts/sound_server.sh start /tmp/snd $$)" && export PULSE_SERVER PULSE_CLIENTCONFIG
//   build/bench/pontivar_audio_bench
#include <espeak-ng/speak_lib.h>
#include <sndfile.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sound/audio_out.h"
#include "platform/sound/espeak_voice.h"
#include "platform/sound/sound_converter.h"
#include "platform/sound/wav_sound_player.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 30;
const std::string kPhrase = "Dealer shows the Ace of spades. Hand 1, 17.";

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figure {
    std::vector<double> values;
    void print(const char* what) {
        std::sort(values.begin(), values.end());
        std::printf("%-44s median %7.2f ms   p90 %7.2f ms   max %7.2f ms   (%zu runs)\n", what,
                    values[values.size() / 2], values[values.size() * 9 / 10], values.back(),
                    values.size());
    }
};

bool waitFor(const std::function<bool()>& done, int limitMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) QTest::qWait(1);
    return done();
}

int firstChunkCallback(short* wav, int count, espeak_EVENT* events) {
    auto* first = static_cast<Clock::time_point*>(events->user_data);
    if (wav != nullptr && count > 0 && *first == Clock::time_point{}) *first = Clock::now();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread, as the game does: the speech engine's start touches
    // the environment the sound output's thread reads to find the server.
    plat::EspeakVoice::startEngine();
    QCoreApplication app(argc, argv);
    plat::HoldGate gate;
    plat::AudioOut out(gate);
    std::string error;
    std::unique_ptr<plat::EspeakVoice> voice = plat::EspeakVoice::create(out, error);
    if (voice == nullptr) {
        std::fprintf(stderr, "no voice: %s\n", error.c_str());
        return 1;
    }
    waitFor([&] { return out.connected(); }, 1500);
    std::printf("sound server: %s\n", out.connected() ? "connected" : "none (silent clock)");
    // A server's null sink plays nothing for up to 2 s after a stream opens.
    QTest::qWait(2500);

    Figure toFirstSample;
    Figure phraseCost;
    for (int i = 0; i < kRuns; ++i) {
        const int onsets = out.stats().onsets;
        const Clock::time_point start = Clock::now();
        voice->Speak(kPhrase, false);
        phraseCost.values.push_back(ms(Clock::now() - start));
        if (!waitFor([&] { return out.stats().onsets > onsets; })) {
            std::fprintf(stderr, "the phrase was never handed on\n");
            return 1;
        }
        toFirstSample.values.push_back(ms(out.stats().lastOnset - start));
        waitFor([&] { return voice->RunningState() == plat::Voice::Done; }, 10000);
        QTest::qWait(20 + i % 7);  // land at different points of the output's cycle
    }

    QTemporaryDir dir;
    const std::string wav = dir.filePath("card.wav").toStdString();
    {
        // A 50 ms click, as the card's sound is.
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(wav.c_str(), SFM_WRITE, &info);
        if (file == nullptr) return 1;
        std::vector<int16_t> click(2205);
        for (size_t i = 0; i < click.size(); ++i) click[i] = static_cast<int16_t>((i % 50) * 400);
        sf_writef_short(file, click.data(), static_cast<sf_count_t>(click.size()));
        sf_close(file);
    }
    plat::WavSoundPlayer player(out);
    Figure effectCost;
    Figure effectToFirstSample;
    for (int i = 0; i < kRuns; ++i) {
        const int onsets = out.stats().onsets;
        const Clock::time_point start = Clock::now();
        player.play(wav, false);
        effectCost.values.push_back(ms(Clock::now() - start));
        if (!waitFor([&] { return out.stats().onsets > onsets; })) return 1;
        effectToFirstSample.values.push_back(ms(out.stats().lastOnset - start));
        waitFor([&] { return out.playing() == 0; });
        QTest::qWait(20 + i % 7);
    }

    // The voice's own synthesis, same phrase: its first piece with sound in
    // it (espeak-ng's leading silence dropped), and the whole phrase.
    Figure voiceFirst;
    Figure voiceWhole;
    for (int i = 0; i < kRuns; ++i) {
        Clock::time_point first{};
        const Clock::time_point start = Clock::now();
        voice->synthesise(kPhrase, [&](const int16_t*, size_t) {
            if (first == Clock::time_point{}) first = Clock::now();
        });
        voiceWhole.values.push_back(ms(Clock::now() - start));
        voiceFirst.values.push_back(ms(first - start));
    }
    // Bringing a phrase of that length to the output's rate, alone.
    Figure conversion;
    const std::vector<int16_t> phrase = voice->synthesise(kPhrase);
    for (int i = 0; i < kRuns; ++i) {
        const Clock::time_point start = Clock::now();
        plat::SoundConverter converter(voice->sampleRate(), 1);
        for (size_t at = 0; at < phrase.size(); at += 441) {
            converter.push(phrase.data() + at, std::min<size_t>(441, phrase.size() - at), false);
        }
        converter.push(nullptr, 0, true);
        conversion.values.push_back(ms(Clock::now() - start));
    }

    // libespeak-ng alone, same voice and phrase: its first piece.
    Figure espeakFirst;
    espeak_SetSynthCallback(firstChunkCallback);
    for (int i = 0; i < kRuns; ++i) {
        Clock::time_point first{};
        const Clock::time_point start = Clock::now();
        espeak_Synth(kPhrase.c_str(), kPhrase.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                     nullptr, &first);
        espeakFirst.values.push_back(ms(first - start));
    }

    toFirstSample.print("Speak to first sample handed on");
    phraseCost.print("Speak's cost to the game's thread");
    effectToFirstSample.print("effect play to first sample handed on");
    effectCost.print("effect play's cost to the game's thread");
    voiceFirst.print("the voice: to its first piece with sound");
    voiceWhole.print("the voice: the whole phrase, unconverted");
    conversion.print("the phrase brought to the output's rate");
    espeakFirst.print("libespeak-ng alone: to its first piece");
    return 0;
}
