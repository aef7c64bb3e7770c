#include <charconv>

#include "flow/blackjack.h"
#include "platform/rounding.h"

namespace {

// A stored number, or the fallback when the text is no whole number.
int wholeNumber(const std::string& text, int fallback) {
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

Blackjack::Blackjack(Services& services) : svc(services), ctl(services.measurer) {}

bool Blackjack::Form_Initialize(bool previousInstance) {
    return !previousInstance;
}

void Blackjack::Form_Load() {
    plat::Voice* voice = svc.voice;
    if (voice == nullptr || voice->Count() < 1) {
        throw StartupError(
            "Pontivar cannot start: no speech voice could be created. "
            "Please install espeak-ng with its English voices.");
    }
    voice->setRate(0);
    voice->setVolume(100);
    voice->selectVoice(0);

    flow.helpPage = 0;
    flow.voiceMuted = false;

    ctl.picbox->BackColor = plat::rgb(0, 64, 0);
    setscreen();

    svc.random.Randomize(static_cast<uint32_t>(svc.host.Timer() * 1000));

    ctl.imgSplash->Left = 0;
    ctl.imgSplash->Top = 0;
    ctl.imgSplash->Width = ctl.picbox->Width;
    ctl.imgSplash->Height = ctl.picbox->Height * 1.1f;
    ctl.imgSplash->Visible = true;

    if (svc.userFolder.empty()) {
        throw StartupError("Pontivar cannot start: it has no folder for its files (" +
                           svc.userFolderError + ").");
    }
    engine.tempFolder = svc.userFolder;

    for (int i = 1; i <= 60; ++i) ctl.imgCard.Load(i);
    for (int i = 1; i <= 3; ++i) {
        ctl.imgPlayer.Load(i);
        ctl.lblPlayer.Load(i);
        ctl.lblBet.Load(i);
        ctl.lblAmt.Load(i);
        ctl.lblTotal.Load(i);
        ctl.imgResult.Load(i);
    }
    for (int i = 1; i <= 9; ++i) ctl.imgOption.Load(i);
    for (int i = 1; i <= 5; ++i) ctl.imgTick.Load(i);
    for (int i = 1; i <= 19; ++i) ctl.lblOptMenu.Load(i);
    for (int i = 1; i <= 25; ++i) ctl.shpBar.Load(i);
    for (int i = 1; i <= 38; ++i) ctl.lblBar.Load(i);
    for (int i = 1; i <= 311; ++i) ctl.lne.Load(i);
    for (int i = 1; i <= 12; ++i) ctl.imgKey.Load(i);

    writeResourceFiles();

    ctl.FontName = "arial";
    ctl.FontBold = true;
    ctl.FontSize = 18;

    flow.mode = OpeningScreen;

    const int W = svc.host.screenWidth();
    const int H = svc.host.screenHeight();
    long k = plat::CInt((W - 3300) / 10.0);
    long h = plat::CInt(1.5 * static_cast<double>(k));
    ctl.shpOff->Left = 0;
    ctl.shpOff->Top = static_cast<float>(H - h);
    ctl.shpOff->Height = static_cast<float>(2 * h);
    ctl.shpOff->Width = static_cast<float>(W);
    ctl.shpOff->Visible = false;

    // The menu label grows with the screen's height, as the table's fonts do,
    // and stays square.
    const float yy = static_cast<float>(H) / ctl.Height;
    ctl.lblMenu->Left = 0;
    ctl.lblMenu->Top = 0;
    ctl.lblMenu->Width = 300 * yy;
    ctl.lblMenu->Height = 300 * yy;
    ctl.lblMenu->setFontSize(12 * yy);
    ctl.lblMenu->Visible = true;
    // The confirmation box writes as large as the menus.
    svc.confirm.setTextSize(ctl.lstMenu->FontSize());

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

    readPreferences();

    for (int i = 1; i <= 4; ++i) {
        table.chips[static_cast<size_t>(i)] = 100;
        table.bet[static_cast<size_t>(i)] = 10;
    }

    for (int i = 0; i <= 3; ++i) {
        ctl.lblPlayer(i).Visible = false;
        ctl.lblBet(i).Visible = false;
        ctl.lblTotal(i).Visible = false;
        float side = ctl.lblInsurance->Height / 2 + 150;
        ctl.shpInsurance(i).Height = side;
        ctl.shpInsurance(i).Width = side;
    }

    engine.voiceIndex = wholeNumber(svc.settings.GetSetting("Tovrik", "R58", "Voice", "0"), 0);
    engine.speechSpeed = wholeNumber(svc.settings.GetSetting("Tovrik", "R58", "Speed", "2"), 2);
    // The game only ever stores speeds 0 to 4; anything else means normal speed.
    if (engine.speechSpeed < 0 || engine.speechSpeed > 4) engine.speechSpeed = 2;

    if (engine.voiceIndex >= voice->Count()) engine.voiceIndex = 0;
    voice->setRate((engine.speechSpeed - 2) * 2);
    if (engine.voiceIndex >= 0) voice->selectVoice(engine.voiceIndex);

    flow.mode = Startup;
    table.shoePosition = kShoeSize;

    getresume();

    int count = table.playerMode == SinglePlayer ? 1 : 0;
    for (int i = 1; i <= table.playerMode && i <= 4; ++i) {
        if (table.chips[static_cast<size_t>(i)] > 2) count += 1;
    }
    if (count <= 1) flow.canResume = false;

    openingscreen();

    // From here on the window is shown maximized: its frame lies just outside
    // the screen.
    ctl.Width = static_cast<float>(W + 240);
    ctl.Height = static_cast<float>(H + 240);
}

void Blackjack::Form_Activate() {
    engine.speechQueue = "Pontivar, from Tovrik Software. ";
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
