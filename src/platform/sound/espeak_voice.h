#pragma once

#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/audio_out.h"
#include "platform/sound/voice.h"

namespace plat {

// The speaking speed for a rate of -10..10 (clamped): 175 words a minute at 0,
// three times that at 10, a third of it at -10.
int espeakWordsPerMinute(int rate);
// The same speed kept within what espeak-ng accepts.
int espeakRateParameter(int rate);

// The voice on espeak-ng, played through the shared AudioOut one phrase after
// the other. A phrase said while the voice is idle goes out piece by piece as
// espeak-ng makes it, so its first sound is heard before the rest exists; one
// queued behind another is made at once and kept until its turn. Either way
// the phrase starts at its first sound, without espeak-ng's leading silence.
class EspeakVoice final : public Voice {
public:
    // Null, with the reason in `error`, when espeak-ng cannot start or none of
    // its English voices speaks. `out` must outlive the voice.
    static std::unique_ptr<EspeakVoice> create(AudioOut& out, std::string& error);
    // Starts espeak-ng's one engine, as create() does the first time, without
    // any sound device of its own. It changes the environment for a moment:
    // a program calls it first, before any other thread runs. False when
    // espeak-ng cannot start.
    static bool startEngine();
    ~EspeakVoice() override;

    EspeakVoice(const EspeakVoice&) = delete;
    EspeakVoice& operator=(const EspeakVoice&) = delete;

    void Speak(const std::string& text, bool wait) override;
    void Purge() override;
    void setRate(int rate) override;
    void setVolume(int volume) override;
    int Count() const override { return static_cast<int>(voices_.size()); }
    // The voice's own name, such as "English (America)"; empty out of range.
    std::string GetDescription(int index) const override;
    // An index out of range keeps the voice as it is.
    void selectVoice(int index) override;
    int RunningState() const override;

    // The text as the selected voice, rate and volume would say it: mono
    // 16-bit samples at sampleRate(), from its first sound on.
    std::vector<int16_t> synthesise(const std::string& text) const;
    // The same, handed over piece by piece as espeak-ng makes them.
    using Chunk = std::function<void(const int16_t* samples, size_t count)>;
    void synthesise(const std::string& text, const Chunk& chunk) const;
    int sampleRate() const { return sampleRate_; }
    // Waiting Speaks that gave up before their text was said: a phrase whose
    // end never came.
    int waitsGivenUp() const { return waitsGivenUp_; }

private:
    struct Phrase {
        uint64_t serial;
        std::vector<int16_t> samples;
    };

    EspeakVoice(AudioOut& out, int sampleRate, std::vector<std::string> voices);
    void speakNow(uint64_t serial, const std::string& text);
    void startNext();
    void phraseDone(uint64_t serial);
    int lengthMs(size_t samples) const;

    QPointer<AudioOut> out_;
    int sampleRate_;
    std::vector<std::string> voices_;  // espeak's names, sorted
    int selected_ = 0;
    int wordsPerMinute_;
    int volume_ = 100;

    std::deque<Phrase> queue_;
    int playingId_ = 0;
    int playingMs_ = 0;
    uint64_t nextSerial_ = 1;
    uint64_t doneSerial_ = 0;  // phrases end in order, so every serial up to this is said
    int waitsGivenUp_ = 0;
};

}  // namespace plat
