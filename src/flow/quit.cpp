#include "flow/blackjack.h"
#include "flow/saved_files.h"
#include "platform/file_read.h"

#include <string_view>

namespace {

constexpr const char* kGoodbye = "Leaving the programme and returning to Windows. Goodbye.";

}  // namespace

void Blackjack::quitgame(int shift) {
    if (flow.mode == DealerTurn) return;
    // The player has heard that the files could not be kept, and asks again.
    // With a modifier they ask for the files emptied, which is tried as ever.
    if (flow.leaveUnsavedOffered && shift == 0) {
        leaveUnsaved();
        return;
    }
    flow.leaveUnsavedOffered = false;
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
        if (flow.mode == OpeningScreen) {
            ctl.imgKey(keypic::Down).LoadPicture(engine.tempFolder + "f12-0.gif");
        }
        offerToLeaveUnsaved(saved, false);
        return;
    }
    if (!saved.notice.empty()) {
        sayit2(saved.notice);
        svc.confirm.notify(saved.notice);
    }
    sayit2(kGoodbye);
    End();
}

bool Blackjack::Form_QueryUnload() {
    if (ended_) return true;
    if (flow.leaveUnsavedOffered) {
        leaveUnsaved();
        return true;
    }
    const SaveOutcome saved = writeSavedFiles(0);
    if (saved.filesKept) {
        // Only the voice settings were not stored: worth hearing, not worth
        // holding the player back.
        if (!saved.notice.empty()) sayit2(saved.notice);
        End();
        return true;
    }
    engine.speechBusy = 0;
    engine.speechQueue.clear();
    offerToLeaveUnsaved(saved, true);
    return ended_;
}

void Blackjack::offerToLeaveUnsaved(const SaveOutcome& saved, bool byClose) {
    // Leaving now would lose every round since the last save: the player
    // stays at the table, free to make room and try again, or to leave
    // without saving by asking once more.
    const std::string unsaved =
        saved.gameKept ? "leave without saving the preferences" : "leave without saving";
    const std::string notice =
        saved.notice +
        (byClose ? " Close the window again to " + unsaved + ", or press any key to go on."
                 : " Press function key F 12 again to " + unsaved + ", or any other key to go on.");
    flow.leaveUnsavedOffered = true;
    flow.onlyPreferencesUnsaved = saved.gameKept;
    sayit2(notice);
    // The keys that close the box never reach the game: the box tells them.
    const plat::ConfirmBox::WarningAnswer answer = svc.confirm.warn(notice);
    using Answer = plat::ConfirmBox::WarningAnswer;
    switch (answer.kind) {
        case Answer::Closed:
            leaveUnsaved();
            break;
        case Answer::F12:
            if (answer.shift == 0) {
                leaveUnsaved();
            } else {
                // Shift+F12 empties the files as ever: the game takes the key.
                flow.leaveUnsavedOffered = false;
                Form_KeyDown(vk::F12, answer.shift);
            }
            break;
        case Answer::GoOn:
            flow.leaveUnsavedOffered = false;
            break;
        case Answer::Unanswered:
            // No box was answered: the next key or close decides.
            break;
    }
}

void Blackjack::leaveUnsaved() {
    engine.speechBusy = 0;
    engine.speechQueue.clear();
    sayit2(flow.onlyPreferencesUnsaved
               ? "Leaving the programme without saving the preferences. Goodbye."
               : "Leaving the programme without saving. Goodbye.");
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
        if (std::string_view(name) == kSavedGameFile) outcome.gameKept = false;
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

Blackjack::SaveOutcome Blackjack::Form_Unload() {
    // F12 or a close has saved already, or the player chose to leave without saving.
    if (ended_) return {};
    return writeSavedFiles(0);
}

void Blackjack::End() {
    ended_ = true;
    svc.host.End();
}
