#include "flow/blackjack.h"
#include "flow/saved_files.h"
#include "platform/file_read.h"

namespace {

constexpr const char* kGoodbye = "Leaving the programme and returning to Windows. Goodbye.";

}  // namespace

void Blackjack::quitgame(int shift) {
    if (flow.mode == DealerTurn) return;
    if (flow.leaveUnsavedOnF12) {
        // The player has heard that the game could not be kept, and asks again.
        engine.speechBusy = 0;
        engine.speechQueue.clear();
        sayit2("Leaving the programme without saving. Goodbye.");
        End();
        return;
    }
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

    const SaveOutcome saved = writeSavedFiles(shift);
    if (!saved.filesKept) {
        // Leaving now would lose every round since the last save: the player
        // stays at the table, free to make room and try again, or to leave
        // without saving with F12 once more.
        const std::string notice = saved.notice +
                                   " Press function key F 12 again to leave without saving, or any "
                                   "other key to go on.";
        sayit2(notice);
        svc.confirm.notify(notice);
        if (flow.mode == OpeningScreen) {
            ctl.imgKey(keypic::Down).LoadPicture(engine.tempFolder + "f12-0.gif");
        }
        flow.leaveUnsavedOnF12 = true;
        return;
    }
    if (!saved.notice.empty()) {
        sayit2(saved.notice);
        svc.confirm.notify(saved.notice);
    }
    sayit2(kGoodbye);
    End();
}

Blackjack::SaveOutcome Blackjack::writeSavedFiles(int shift) {
    // Each file replaces the old one only once it is whole, so a full disk or
    // a crash here never costs the game saved before. The player hears exactly
    // what could not be kept, and nothing about what was.
    SaveOutcome outcome;
    auto tell = [&outcome](const std::string& sentence) {
        if (!outcome.notice.empty()) outcome.notice += " ";
        outcome.notice += sentence;
    };
    auto replace = [&](const char* name, const std::string& bytes, const char* failure,
                       bool matters) {
        std::string error;
        if (plat::replaceFile(engine.tempFolder + name, bytes, error) || !matters) return;
        tell(std::string(failure) + ": " + error + ".");
        outcome.filesKept = false;
    };
    // With a modifier both files end empty: only that last step can fail the player.
    const bool emptied = shift > 0;
    // What was read of a damaged saved game is no game: the file stays as it
    // was found, refused again at the next start, until a round is played.
    if (!flow.savedGameDamaged || emptied) {
        replace(kSavedGameFile, savedGameText(table), "The game could not be saved", !emptied);
    }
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
    return outcome;
}

void Blackjack::Form_Unload() {
    // F12 has saved already, or the player chose to leave without saving.
    if (ended_) return;
    writeSavedFiles(0);
}

void Blackjack::End() {
    ended_ = true;
    svc.host.End();
}
