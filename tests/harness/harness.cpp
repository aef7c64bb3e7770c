/*
 * Builds the real game over the fakes and drives it with keys, clicks and ticks of a fake clock.
 * The constructor picks the folder, settings store, file keeper and voice from Options and hands
 * them to the form as one Services. start then runs the form's opening calls, and each tick moves
 * both clocks, the voice and the game's timer, in that order. parseKeyName turns a script's key
 * names into what press expects.
 */
#include "harness/harness.h"

#include <filesystem>
#include <random>

#include "flow/click_dispatch.h"
#include "platform/qt_services.h"
#include "platform/window/screen_twips.h"

namespace harness {

namespace {

std::string makePrivateFolder() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // A random name under the temporary folder is tried up to 100 times; create_directory fails on
    // a name that already exists, and the empty result after the last try is passed on with the
    // "no folder" reason.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto path = base / ("pontivar-test-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(path, ec)) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
            return path.string() + "/";
        }
    }
    return "";
}

// The screen as the game measures it, as the window would.
plat::ScreenTwips screenOf(const Options& o) {
    return plat::screenTwips(o.screenWidth, o.screenHeight, o.tallestScreenLaidOut);
}

}  // namespace

Harness::Harness(Options options)
    : screenWidth(options.screenWidth),
      screenHeight(options.screenHeight),
      host(transcript, screenOf(options).width, screenOf(options).height),
      voice(transcript, options.voiceNames),
      sound(transcript),
      confirm(transcript),
      measurer(std::make_unique<plat::QtTextMeasurer>()) {
    folder_ = options.userFolder;
    if (folder_.empty()) {
        folder_ = makePrivateFolder();
        ownFolder_ = true;
    }
    host.timerSeconds = options.clockSeconds;
    plat::SettingsStore& settings =
        options.settings != nullptr ? *options.settings : memorySettings;
    // With no voice names the game gets no voice at all, not a voice with none to choose.
    plat::Voice* theVoice = options.voiceNames.empty() ? nullptr : &voice;
    files_ = std::make_unique<plat::InlineFileKeeper>(settings);
    plat::FileKeeper& files = options.files != nullptr ? *options.files : *files_;
    services.reset(new Services{host, theVoice, sound, confirm, settings, files, random, *measurer,
                                resources, folder_, folder_.empty() ? "no folder" : ""});
    form = options.makeForm ? options.makeForm(*services) : std::make_unique<Blackjack>(*services);
}

Harness::~Harness() {
    // The form goes first, while the folder it was given still exists.
    form.reset();
    if (ownFolder_ && !folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

void Harness::start() {
    if (!form->Form_Initialize(false)) return;
    form->Form_Load();
    form->Form_Activate();
}

void Harness::tick(int n) {
    for (int i = 0; i < n && !host.ended; ++i) {
        // The fake clock runs with the ticks, so shoes built later in a game
        // are shuffled from other seeds, as they are at a real table.
        host.timerSeconds += 0.1;
        host.elapsedSeconds += 0.1;
        // The voice advances before the game's timer runs, so the timer sees a phrase that ended
        // on this tick as done.
        voice.advance();
        form->Engine_Timer();
    }
}

void Harness::key(int keyCode, int shift) {
    press(keyCode, shift);
    tick();
}

bool Harness::click(const std::string& name, int index, int item) {
    return dispatchClick(*form, name, index, item);
}

bool Harness::waitForPlayer(int maxTicks) {
    int quiet = 0;
    for (int i = 0; i < maxTicks; ++i) {
        if (host.ended) return true;
        const size_t events = transcript.size();
        const int mode = form->flow.mode;
        const int hand = form->table.currentHand;
        tick();
        const bool still = transcript.size() == events && form->flow.mode == mode &&
                           form->table.currentHand == hand;
        // A tick with a new event, phase or hand resets the count; after two quiet ticks in a row,
        // it still waits for the queue to empty and the voice to finish.
        quiet = still ? quiet + 1 : 0;
        if (quiet >= 2 && form->engine.speechQueue.empty() &&
            voice.RunningState() == plat::Voice::Done) {
            return true;
        }
    }
    return false;
}

bool parseKeyName(const std::string& name, int& keyCode, int& shift) {
    shift = 0;
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t plus = name.find('+', start);
        parts.push_back(name.substr(start, plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    auto modifier = [](const std::string& p) {
        if (p == "Shift") return 1;
        if (p == "Ctrl") return 2;
        if (p == "Alt") return 4;
        return 0;
    };
    // Every part but the last must be a modifier named once: "Ctrl+Alt+P" gives shift 6 and key P,
    // while "Ctrl+Ctrl+P" or "Foo+P" is refused.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        int m = modifier(parts[i]);
        if (m == 0 || (shift & m) != 0) return false;
        shift |= m;
    }
    const std::string& k = parts.back();
    static const struct {
        const char* name;
        int code;
    } kNamed[] = {{"Enter", 13}, {"Escape", 27}, {"Space", 32}, {"Left", 37}, {"Up", 38},
                  {"Right", 39}, {"Down", 40},   {"Shift", 16}, {"Ctrl", 17}, {"Alt", 18}};
    for (const auto& n : kNamed) {
        if (k == n.name) {
            keyCode = n.code;
            // A modifier key named alone also sets its own bit: "Shift" gives code 16 with shift
            // 1.
            shift |= modifier(k);
            return true;
        }
    }
    // F1 to F12 map to 112 to 123; a lone "F" is too short for this branch and is read as a
    // letter.
    if (k.size() >= 2 && k[0] == 'F') {
        int number = 0;
        for (size_t i = 1; i < k.size(); ++i) {
            if (k[i] < '0' || k[i] > '9') return false;
            number = number * 10 + (k[i] - '0');
        }
        if (number < 1 || number > 12) return false;
        keyCode = 111 + number;
        return true;
    }
    if (k.size() == 1 && ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= 'a' && k[0] <= 'z'))) {
        // Clearing bit 0x20 turns a lowercase ASCII letter into its capital, so "p" and "P" give
        // the same code.
        keyCode = k[0] & ~0x20;
        return true;
    }
    return false;
}

}  // namespace harness
