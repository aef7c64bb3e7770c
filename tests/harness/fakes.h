#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files/settings_store.h"
#include "platform/sound/sound_player.h"
#include "platform/sound/voice.h"
#include "platform/window/confirm_box.h"
#include "platform/window/host.h"

namespace harness {

// What the game did that a player would notice, one event a line.
class Transcript {
public:
    struct Event {
        std::string kind;  // say, say-sync, sound, box, end
        std::string text;
    };
    void add(const std::string& kind, const std::string& text);
    const std::vector<Event>& events() const { return events_; }
    size_t size() const { return events_.size(); }
    // Every event of a kind since `from`, in order.
    std::vector<std::string> texts(const std::string& kind, size_t from = 0) const;
    // Called for each event as it happens (the replay runner prints them).
    std::function<void(const Event&)> onEvent;

private:
    std::vector<Event> events_;
};

// The event as one transcript line, TABs and line breaks shown as \t and \n.
std::string formatEvent(const Transcript::Event& e);

// A voice that records what it is given and "speaks" each phrase for a set
// number of ticks of the fake clock; synchronous speech takes no ticks.
class FakeVoice : public plat::Voice {
public:
    FakeVoice(Transcript& transcript, std::vector<std::string> names, int ticksPerPhrase = 2);
    void Speak(const std::string& text, bool wait) override;
    void Purge() override {
        remaining_ = 0;
        pending_ = 0;
        ++purges;
    }
    void setRate(int rate) override { rate_ = rate; }
    void setVolume(int volume) override { volume_ = volume; }
    int Count() const override { return static_cast<int>(names_.size()); }
    std::string GetDescription(int index) const override;
    void selectVoice(int index) override { selected_ = index; }
    int RunningState() const override;

    // One tick of the fake clock passes.
    void advance();
    int rate() const { return rate_; }
    int volume() const { return volume_; }
    int selected() const { return selected_; }
    // How often what was being said was cut short.
    int purges = 0;

private:
    Transcript& transcript_;
    std::vector<std::string> names_;
    int ticksPerPhrase_;
    int remaining_ = 0;  // ticks left of the phrase being said
    int pending_ = 0;    // phrases waiting behind it
    int rate_ = 0;
    int volume_ = 100;
    int selected_ = -1;
};

class FakeSound : public plat::SoundPlayer {
public:
    explicit FakeSound(Transcript& transcript) : transcript_(transcript) {}
    void play(const std::string& path, bool wait) override;
    // Every sound played: the file's path, and whether the game waited for it.
    std::vector<std::pair<std::string, bool>> played;

private:
    Transcript& transcript_;
};

// Answers confirmation boxes from a script; a box with no answer given is
// recorded as a failure and answered Cancel.
class FakeConfirm : public plat::ConfirmBox {
public:
    explicit FakeConfirm(Transcript& transcript) : transcript_(transcript) {}
    bool ask(const std::string& text) override;
    void notify(const std::string& text) override { notices.push_back(text); }
    // Recorded among the notices; answered from warningAnswers, else left
    // unanswered as a box that could not be shown.
    WarningAnswer warn(const std::string& text) override;
    void answer(bool ok) { answers_.push_back(ok); }
    std::deque<WarningAnswer> warningAnswers;
    // Notices shown, which the player only acknowledges.
    std::vector<std::string> notices;
    bool unanswered() const { return unanswered_; }

private:
    Transcript& transcript_;
    std::deque<bool> answers_;
    bool unanswered_ = false;
};

class MemorySettings : public plat::SettingsStore {
public:
    std::string GetSetting(const std::string& app, const std::string& section,
                           const std::string& key, const std::string& fallback) override;
    std::string location(const std::string& app) const override { return "memory:" + app; }
    bool SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;
    std::map<std::string, std::string> values;
};

class FakeHost : public plat::Host {
public:
    FakeHost(Transcript& transcript, int widthTwips, int heightTwips)
        : transcript_(transcript), width_(widthTwips), height_(heightTwips) {}
    void Sleep(int milliseconds) override {
        slept += milliseconds;
        if (onSleep) onSleep(milliseconds);
    }
    void SleepDroppingInput(int milliseconds) override { Sleep(milliseconds); }
    double Timer() override { return timerSeconds; }
    double Elapsed() override { return elapsedSeconds; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    void End() override;
    void requestEnd() override { endAsked = true; }
    bool endRequested() const override { return endAsked; }

    bool ended = false;
    // The program has been asked to end.
    bool endAsked = false;
    long slept = 0;
    double timerSeconds = 0;
    // The clock that only runs forward; the harness moves both with the ticks.
    double elapsedSeconds = 0;
    // Called at every pause, to look at the screen while the game is held.
    std::function<void(int)> onSleep;

private:
    Transcript& transcript_;
    int width_;
    int height_;
};

}  // namespace harness
