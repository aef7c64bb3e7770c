#include "flow/blackjack.h"
#include "flow/saved_files.h"
#include "platform/file_read.h"

void Blackjack::quitgame(int shift) {
    if (flow.mode == DealerTurn) return;
    if (flow.mode > BetweenRounds) {
        engine.currentPhrase =
            "Are you sure you want to leave the programme? Press the enter key to confirm or the "
            "escape key to cancel.";
        engine.speakSyncNext = 0;
        sayit(engine.currentPhrase);
        if (!svc.confirm.ask("Leave Tovrik Blackjack. Are you sure?")) {
            engine.currentPhrase = "cancelled";
            sayit(engine.currentPhrase);
            return;
        }
        sayit("");
    }
    engine.speechBusy = 0;
    engine.speechQueue.clear();
    if (flow.mode == OpeningScreen) {
        ctl.imgKey(keypic::Down).LoadPicture(engine.tempFolder + "f12-1.gif");
        ctl.imgKey(keypic::Down).Refresh();
    }

    // Each file replaces the old one only once it is whole, so a full disk or
    // a crash here never costs the game saved before. The player hears exactly
    // what could not be kept, and nothing about what was.
    std::string notice;
    auto tell = [&notice](const std::string& sentence) {
        if (!notice.empty()) notice += " ";
        notice += sentence;
    };
    auto replace = [&](const char* name, const std::string& bytes, const char* failure, bool told) {
        std::string error;
        if (!plat::replaceFile(engine.tempFolder + name, bytes, error) && told) {
            tell(std::string(failure) + ": " + error + ".");
        }
    };
    // With a modifier both files end empty: only that last step can fail the player.
    const bool emptied = shift > 0;
    replace(kSavedGameFile, savedGameText(table), "The game could not be saved", !emptied);
    replace(kPreferencesFile, preferencesText(flow.preferences),
            "The preferences could not be saved", !emptied);
    if (emptied) {
        replace(kSavedGameFile, "", "The saved game could not be emptied", true);
        replace(kPreferencesFile, "", "The preferences could not be emptied", true);
    }
    const bool voiceStored =
        svc.settings.SaveSetting("Tovrik", "R58", "Voice", std::to_string(engine.voiceIndex)) &&
        svc.settings.SaveSetting("Tovrik", "R58", "Speed", std::to_string(engine.speechSpeed));
    if (!voiceStored) tell("The voice settings could not be stored.");
    if (!notice.empty()) {
        sayit2(notice);
        svc.confirm.notify(notice);
    }

    sayit2("Leaving the programme and returning to Windows. Goodbye.");
    End();
}

void Blackjack::End() {
    ended_ = true;
    svc.host.End();
}
