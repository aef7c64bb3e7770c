#include "platform/sound/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/sound/leading_silence.h"

namespace plat {

namespace {

// What a broken sound path may cost a waiting Speak beyond the speech itself.
constexpr int kWaitSlackMs = 3000;

// The pieces espeak-ng hands over while it synthesises: small, so that the
// first of a phrase is ready within a millisecond or two.
constexpr int kChunkMs = 20;
// espeak-ng's silence before a phrase is about 50 ms; more than this is the
// phrase's own (a volume of 0 says nothing, for the phrase's whole length).
constexpr int kMaxLeadingSilenceMs = 150;

int passChunk(short* wav, int count, espeak_EVENT* events) {
    if (wav != nullptr && count > 0 && events != nullptr) {
        const auto* chunk = static_cast<const EspeakVoice::Chunk*>(events->user_data);
        if (chunk != nullptr) (*chunk)(wav, static_cast<size_t>(count));
    }
    return 0;
}

// The sound server the engine's own sound device is pointed at while it
// starts: a path that is never a socket, so that connecting fails at once.
constexpr const char* kNoServer = "unix:/dev/null";

// espeak-ng has one engine per process. It is started once and kept for the
// life of the program: starting it again after espeak_Terminate is not safe.
int engineSampleRate() {
    static const int rate = [] {
        // The engine opens a sound device of its own as it starts, whatever
        // its output mode, though the game takes its speech as samples and
        // never lets it play: a test stream on the sound server, held for
        // as long as a hung server takes to answer (half a minute seen), and
        // without a server the library may start one. Pointed at no server,
        // the device fails at once and is never used. The server the player
        // chose is given back before anything else looks for it.
        const char* chosen = std::getenv("PULSE_SERVER");
        const std::optional<std::string> kept =
            chosen != nullptr ? std::optional<std::string>(chosen) : std::nullopt;
        setenv("PULSE_SERVER", kNoServer, 1);
        // Without DONT_EXIT a missing espeak-ng-data would end the whole game.
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kChunkMs, nullptr,
                                        espeakINITIALIZE_DONT_EXIT);
        if (kept) {
            setenv("PULSE_SERVER", kept->c_str(), 1);
        } else {
            unsetenv("PULSE_SERVER");
        }
        if (r > 0) espeak_SetSynthCallback(passChunk);
        return r;
    }();
    return rate;
}

// With the engine's current voice and settings.
void synthesiseNow(const std::string& text, const EspeakVoice::Chunk& chunk) {
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 const_cast<EspeakVoice::Chunk*>(&chunk));
}

bool saysSomething(const std::string& text) {
    bool any = false;
    synthesiseNow(text, [&](const int16_t*, size_t count) { any = any || count > 0; });
    return any;
}

// What the one engine is set to, so that a phrase in the same voice does not
// load the voice again (that costs more than making the phrase's first piece).
struct EngineSettings {
    std::string voice;
    int rate = -1;
    int volume = -1;
};

EngineSettings& engineSettings() {
    static EngineSettings settings;
    return settings;
}

bool selectEngineVoice(const std::string& name) {
    EngineSettings& engine = engineSettings();
    if (engine.voice == name) return true;
    engine.voice.clear();
    if (espeak_SetVoiceByName(name.c_str()) != EE_OK) return false;
    engine.voice = name;
    // A new voice brings its own rate and volume.
    engine.rate = -1;
    engine.volume = -1;
    return true;
}

void setEngineParameter(espeak_PARAMETER parameter, int value, int& current) {
    if (current == value) return;
    espeak_SetParameter(parameter, value, 0);
    current = value;
}

bool isEnglish(const espeak_VOICE& voice) {
    // A priority byte comes first, then the voice's own language.
    if (voice.languages == nullptr || voice.languages[0] == '\0') return false;
    const std::string language = voice.languages + 1;
    return language == "en" || language.rfind("en-", 0) == 0;
}

bool isMbrola(const espeak_VOICE& voice) {
    return voice.identifier != nullptr && std::string(voice.identifier).rfind("mb/", 0) == 0;
}

}  // namespace

int espeakWordsPerMinute(int rate) {
    const int r = std::clamp(rate, -10, 10);
    return static_cast<int>(std::lround(espeakRATE_NORMAL * std::pow(3.0, r / 10.0)));
}

int espeakRateParameter(int rate) {
    return std::clamp(espeakWordsPerMinute(rate), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

bool EspeakVoice::startEngine() {
    return engineSampleRate() > 0;
}

std::unique_ptr<EspeakVoice> EspeakVoice::create(AudioOut& out, std::string& error) {
    const int sampleRate = engineSampleRate();
    if (sampleRate <= 0) {
        error = "espeak-ng could not be started (is espeak-ng-data installed?)";
        return nullptr;
    }

    std::vector<std::string> names;
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v != nullptr && *v != nullptr; ++v) {
        const espeak_VOICE& voice = **v;
        if (voice.name == nullptr || voice.name[0] == '\0') continue;
        if (isEnglish(voice) && !isMbrola(voice)) names.emplace_back(voice.name);
    }
    // By name, so that a voice index kept in the settings means the same
    // voice from one run to the next.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());

    std::vector<std::string> working;
    for (const std::string& name : names) {
        if (selectEngineVoice(name) && saysSomething("a")) {
            working.push_back(name);
        }
    }
    if (working.empty()) {
        error = "espeak-ng has no English voice that speaks (is espeak-ng-data installed?)";
        return nullptr;
    }
    return std::unique_ptr<EspeakVoice>(new EspeakVoice(out, sampleRate, std::move(working)));
}

EspeakVoice::EspeakVoice(AudioOut& out, int sampleRate, std::vector<std::string> voices)
    : out_(&out),
      sampleRate_(sampleRate),
      voices_(std::move(voices)),
      wordsPerMinute_(espeakRateParameter(0)) {}

EspeakVoice::~EspeakVoice() {
    // Its completion would call back into this voice.
    if (out_ && playingId_ != 0) out_->stop(playingId_);
}

void EspeakVoice::Speak(const std::string& text, bool wait) {
    if (text.empty() || !out_) return;
    const uint64_t serial = nextSerial_++;
    if (playingId_ == 0 && queue_.empty()) {
        speakNow(serial, text);
    } else {
        queue_.push_back({serial, synthesise(text)});
    }
    if (!wait) return;

    // Everything ahead of this text is said first.
    int aheadMs = playingMs_;
    for (const Phrase& phrase : queue_) aheadMs += lengthMs(phrase.samples.size());
    if (!out_->holdUntil([this, serial] { return doneSerial_ >= serial; },
                         aheadMs + kWaitSlackMs)) {
        ++waitsGivenUp_;
    }
}

void EspeakVoice::Purge() {
    queue_.clear();
    if (playingId_ != 0 && out_) out_->stop(playingId_);
    playingId_ = 0;
    playingMs_ = 0;
    // Every phrase handed over counts as said.
    doneSerial_ = nextSerial_ - 1;
}

void EspeakVoice::speakNow(uint64_t serial, const std::string& text) {
    const int id = out_->open(sampleRate_, 1, [this, serial] { phraseDone(serial); });
    playingId_ = id;
    size_t samples = 0;
    synthesise(text, [&](const int16_t* piece, size_t count) {
        out_->feed(id, piece, count);
        samples += count;
    });
    out_->close(id);
    playingMs_ = lengthMs(samples);
}

void EspeakVoice::startNext() {
    if (!out_) queue_.clear();
    if (queue_.empty()) return;
    Phrase phrase = std::move(queue_.front());
    queue_.pop_front();
    playingMs_ = lengthMs(phrase.samples.size());
    const uint64_t serial = phrase.serial;
    playingId_ = out_->play(std::move(phrase.samples), sampleRate_, 1,
                            [this, serial] { phraseDone(serial); });
}

void EspeakVoice::phraseDone(uint64_t serial) {
    playingId_ = 0;
    playingMs_ = 0;
    doneSerial_ = serial;
    startNext();
}

int EspeakVoice::lengthMs(size_t samples) const {
    return static_cast<int>((static_cast<int64_t>(samples) * 1000 + sampleRate_ - 1) / sampleRate_);
}

std::vector<int16_t> EspeakVoice::synthesise(const std::string& text) const {
    std::vector<int16_t> samples;
    synthesise(text, [&](const int16_t* piece, size_t count) {
        samples.insert(samples.end(), piece, piece + count);
    });
    return samples;
}

void EspeakVoice::synthesise(const std::string& text, const Chunk& chunk) const {
    // The engine is shared by every voice object: each phrase brings its own
    // voice, rate and volume (set again only when they differ).
    EngineSettings& engine = engineSettings();
    selectEngineVoice(voices_[selected_]);
    setEngineParameter(espeakRATE, wordsPerMinute_, engine.rate);
    setEngineParameter(espeakVOLUME, volume_, engine.volume);
    LeadingSilence silence(static_cast<size_t>(sampleRate_) * kMaxLeadingSilenceMs / 1000);
    synthesiseNow(text, [&](const int16_t* piece, size_t count) {
        const size_t skip = silence.skip(piece, count);
        if (skip < count) chunk(piece + skip, count - skip);
    });
}

void EspeakVoice::setRate(int rate) {
    wordsPerMinute_ = espeakRateParameter(rate);
}

void EspeakVoice::setVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
}

std::string EspeakVoice::GetDescription(int index) const {
    if (index < 0 || index >= Count()) return {};
    return voices_[index];
}

void EspeakVoice::selectVoice(int index) {
    if (index >= 0 && index < Count()) selected_ = index;
}

int EspeakVoice::RunningState() const {
    return playingId_ != 0 || !queue_.empty() ? Speaking : Done;
}

}  // namespace plat
