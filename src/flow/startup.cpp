/*
 * Brings the game up: Form_Load checks the voice, seeds the random source, requires the user
 * folder and writes the resource files. It then layers defaults, preferences and stored voice
 * settings, and reads the saved game to decide whether resuming is offered. Form_Activate then
 * queues the welcome and the matching prompt. The order in Form_Load matters: each later step
 * overwrites what an earlier one set.
 */
#include <charconv>

#include "flow/blackjack.h"
#include "platform/rounding.h"

namespace {

// A stored number, or the fallback when the text is no whole number.
int wholeNumber(const std::string& text, int fallback) {
    // Only spaces are trimmed, and the rest must be one whole int. " 3 " gives 3, while "3x", ""
    // and out-of-range text give the fallback.
    size_t begin = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    if (begin == std::string::npos) return fallback;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return fallback;
    return value;
}

}  // namespace

Blackjack::Blackjack(Services& services)
    : svc(services), ctl(services.measurer, services.resources) {}

bool Blackjack::Form_Initialize(bool previousInstance) {
    // A previous instance keeps this one from starting.
    return !previousInstance;
}

void Blackjack::Form_Load() {
    plat::Voice& voice = startVoice();

    flow.helpPage = 0;
    flow.voiceMuted = false;

    ctl.picbox->BackColor = plat::rgb(0, 64, 0);
    setscreen();

    svc.random.Randomize(static_cast<uint32_t>(svc.host.Timer() * 1000));
    showSplash();

    // Thrown after the splash is shown; nothing is written before this check.
    if (svc.userFolder.empty()) {
        throw StartupError("Pontivar cannot start: it has no folder for its files (" +
                           svc.userFolderError + ").");
    }
    engine.tempFolder = svc.userFolder;

    loadControlArrays();
    writeResourceFiles();

    ctl.FontName = "arial";
    ctl.FontBold = true;
    ctl.FontSize = 18;

    flow.mode = OpeningScreen;
    placeStartupControls();
    // Defaults first, so that the preferences read next override them.
    setGameDefaults();
    readPreferences();
    // Start values, replaced by whatever the saved game read sets.
    for (int i = 1; i <= 4; ++i) {
        table.chips[i] = 100;
        table.bet[i] = 10;
    }
    hideSeatLabels();
    // Runs after the preferences, so the stored voice and speed are the ones kept.
    restoreVoiceSettings(voice);

    flow.mode = Startup;
    // The mark of a shoe still to be built; it stays unless a saved game sets the position.
    table.shoePosition = kShoeSize;
    getresume();
    // A game with nobody left holding chips to play is not offered.
    int count = table.playerMode == SinglePlayer ? 1 : 0;
    for (int i = 1; i <= table.playerMode && i <= 4; ++i) {
        if (table.chips[i] > 2) count += 1;
    }
    if (count <= 1) flow.canResume = false;

    openingscreen();

    // From here on the window is shown maximized: its frame lies just outside
    // the screen.
    ctl.Width = static_cast<float>(svc.host.screenWidth() + 240);
    ctl.Height = static_cast<float>(svc.host.screenHeight() + 240);
}

plat::Voice& Blackjack::startVoice() {
    plat::Voice* voice = svc.voice;
    // A voice object with no voices stops start-up just as a missing one does.
    if (voice == nullptr || voice->Count() < 1) {
        throw StartupError(
            "Pontivar cannot start: no speech voice could be created. "
            "Please install espeak-ng with its English voices.");
    }
    voice->setRate(0);
    voice->setVolume(100);
    voice->selectVoice(0);
    return *voice;
}

// One player, one deck, European rules, and the options menu's first values.
void Blackjack::setGameDefaults() {
    table.deckCount = 1;
    table.playerMode = SinglePlayer;
    table.european = true;
    flow.menuOption[1][1] = 2;
    flow.menuOption[1][2] = 0;
    flow.menuOption[2][1] = 5;
    flow.menuOption[2][2] = 0;
    flow.menuOption[3][1] = 12;
    flow.menuOption[3][2] = 0;
    flow.menuOption[4][1] = 15;
    flow.menuOption[4][2] = 0;
}

// The voice and speed the player chose last time.
void Blackjack::restoreVoiceSettings(plat::Voice& voice) {
    engine.voiceIndex = wholeNumber(svc.settings.GetSetting("Tovrik", "R58", "Voice", "0"), 0);
    engine.speechSpeed = wholeNumber(svc.settings.GetSetting("Tovrik", "R58", "Speed", "2"), 2);
    // The game only ever stores speeds 0 to 4; anything else means normal speed.
    if (engine.speechSpeed < 0 || engine.speechSpeed > 4) engine.speechSpeed = 2;

    if (engine.voiceIndex >= voice.Count()) engine.voiceIndex = 0;
    // Stored speeds 0 to 4 become rates -4 to 4: speed 2 gives 0, and 4 gives 4.
    voice.setRate((engine.speechSpeed - 2) * 2);
    // A negative index leaves the voice selected at start-up.
    if (engine.voiceIndex >= 0) voice.selectVoice(engine.voiceIndex);
}

void Blackjack::Form_Activate() {
    engine.speechQueue = "Pontivar, from Tovrik Software. ";
    // The prompt is kept in lastPrompt so that it can be spoken again.
    if (flow.canResume) {
        flow.lastPrompt =
            "Press the enter key to resume the previous game or press function key F 9 to start "
            "a new one";
    } else {
        flow.lastPrompt =
            "Press function key F 9 to start a new game or function key F 1 for help. ";
    }
    engine.speechQueue += flow.lastPrompt;
}
