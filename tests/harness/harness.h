#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/blackjack.h"
#include "harness/fakes.h"
#include "platform/files/file_keeper.h"
#include "platform/files/resources.h"
#include "platform/files/settings_store.h"
#include "platform/random_source.h"
#include "platform/window/screen_twips.h"
#include "platform/window/text_measurer.h"

namespace harness {

struct Options {
    // Screen in pixels; the game measures it in twips as the window does
    // (platform/window/screen_twips.h).
    int screenWidth = 1920;
    int screenHeight = 1080;
    // The tallest screen laid out at 15 twips a pixel; the game's unless a
    // test tries another.
    int tallestScreenLaidOut = plat::kTallestScreenLaidOut;
    // The per-user folder with a trailing "/"; empty makes a fresh private
    // folder that is removed with the harness.
    std::string userFolder;
    // The settings store; null uses one in memory.
    plat::SettingsStore* settings = nullptr;
    // Writes the saved files; null writes them at once, on the spot.
    plat::FileKeeper* files = nullptr;
    std::vector<std::string> voiceNames = {"Voice A", "Voice B", "Voice C"};
    // Seconds since midnight as the game's clock reads them (seeds the shuffle).
    double clockSeconds = 0;
    // Makes the form; null makes the game's own. Tests use it to watch the form.
    std::function<std::unique_ptr<Blackjack>(Services&)> makeForm;
};

// The real game over a fake voice, sound player, confirmation box and clock,
// driven by key presses, clicks and ticks. Needs a QGuiApplication (fonts).
class Harness {
public:
    explicit Harness(Options options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Form_Initialize, Form_Load and Form_Activate, as the window does.
    void start();

    void press(int keyCode, int shift = 0) { form->Form_KeyDown(keyCode, shift); }
    // Runs ticks of the fake clock; stops early once the program has ended.
    void tick(int n = 1);
    // A key press, then one tick to handle it.
    void key(int keyCode, int shift = 0);
    bool click(const std::string& name, int index = -1, int item = -1);
    // Ticks until the game waits for the player: nothing queued, the voice
    // idle, and two ticks in a row with no event and the same phase and hand.
    bool waitForPlayer(int maxTicks = 1000);

    bool ended() const { return host.ended; }
    const std::string& folder() const { return folder_; }

    // The screen in pixels, as given.
    const int screenWidth;
    const int screenHeight;
    Transcript transcript;
    FakeHost host;
    FakeVoice voice;
    FakeSound sound;
    FakeConfirm confirm;
    MemorySettings memorySettings;
    std::unique_ptr<plat::FileKeeper> files_;
    plat::RandomSource random;
    std::unique_ptr<plat::TextMeasurer> measurer;
    plat::EmbeddedResources resources;
    std::unique_ptr<Services> services;
    std::unique_ptr<Blackjack> form;

private:
    std::string folder_;
    bool ownFolder_ = false;
};

// Key name as the replay script writes it ("Enter", "Shift+F1", "Ctrl+Alt+P")
// to key code and shift state; false for a name it does not know.
bool parseKeyName(const std::string& name, int& keyCode, int& shift);

}  // namespace harness
