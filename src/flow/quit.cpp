#include "flow/blackjack.h"

namespace {

constexpr const char* kGoodbye = "Leaving the programme and returning to Windows. Goodbye.";

}  // namespace

void Blackjack::quitgame(int shift) {
    if (flow.mode == DealerTurn) return;
    // The player has heard that the files could not be kept, and asks again.
    // With a modifier they ask for the files emptied, which is tried as ever.
    if (flow.leaveStage == LeaveStage::NotKept && shift == 0) {
        leaveUnsaved();
        return;
    }
    // Asked again with a modifier, the offer is over; a leave already
    // written stays written, whatever this one comes to.
    if (flow.leaveStage == LeaveStage::NotKept) flow.leaveStage = LeaveStage::Chosen;
    if (flow.mode > BetweenRounds) {
        engine.currentPhrase =
            "Are you sure you want to leave the programme? Press the enter key to confirm or the "
            "escape key to cancel.";
        engine.speakSyncNext = 0;
        sayit(engine.currentPhrase);
        if (!svc.confirm.ask("Leave Tovrik Blackjack. Are you sure?")) {
            // Closed by the program's end, the box had no answer: the end
            // keeps the leave it found.
            if (svc.host.endRequested()) return;
            // A leave asked for again and then cancelled is over, the one
            // whose failure was told before it too.
            goOnPlaying();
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

    const SaveOutcome saved = leaveAs(shift > 0 ? Leaving::Emptying : Leaving::Keeping);
    // Asked to end meanwhile: the program's end keeps what the player chose.
    if (svc.host.endRequested()) return;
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
    // The program is ending already, and keeps what the player chose before:
    // a close now is no new choice.
    if (svc.host.endRequested()) return false;
    if (flow.leaveStage == LeaveStage::NotKept) {
        leaveUnsaved();
        return true;
    }
    const SaveOutcome saved = leaveAs(Leaving::Keeping);
    if (svc.host.endRequested()) return false;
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
    const std::string unsaved = "leave " + saved.unsaved;
    const std::string notice =
        saved.notice +
        (byClose ? " Close the window again to " + unsaved + ", or press any key to go on."
                 : " Press function key F 12 again to " + unsaved + ", or any other key to go on.");
    flow.leaveStage = LeaveStage::NotKept;
    flow.unsaved = saved.unsaved;
    // The files' paths are for the eye and for whoever helps the player: read
    // aloud they would only bury what the player can do about it.
    logFault("saving", saved.detail);
    // Heard while the box is up, so that a key pressed at any moment of it is
    // the box's answer.
    sayit(notice);
    // The keys that close the box never reach the game: the box tells them.
    const plat::ConfirmBox::WarningAnswer answer =
        svc.confirm.warn(saved.detail.empty() ? notice : notice + "\n\n" + saved.detail);
    using Answer = plat::ConfirmBox::WarningAnswer;
    // Answered, the rest of the notice would only hold back the answer's words.
    if (answer.kind != Answer::Unanswered) svc.voice->Purge();
    switch (answer.kind) {
        case Answer::Closed:
            leaveUnsaved();
            break;
        case Answer::F12:
            if (answer.shift == 0) {
                leaveUnsaved();
            } else {
                // Shift+F12 empties the files as ever: the game takes the key.
                flow.leaveStage = LeaveStage::Chosen;
                Form_KeyDown(vk::F12, answer.shift);
            }
            break;
        case Answer::GoOn:
            goOnPlaying();
            break;
        case Answer::Unanswered:
            // No box was answered: the next key or close decides.
            break;
    }
}

void Blackjack::leaveUnsaved() {
    flow.leaving = Leaving::Unsaved;
    engine.speechBusy = 0;
    engine.speechQueue.clear();
    sayit2("Leaving the programme " + flow.unsaved + ". Goodbye.");
    End();
}

void Blackjack::goOnPlaying() {
    // A key that comes as the program ends is no going on: the end keeps
    // the leave it found.
    if (svc.host.endRequested()) return;
    flow.leaveStage = LeaveStage::Chosen;
    flow.leaving = Leaving::No;
}

void Blackjack::End() {
    ended_ = true;
    svc.host.End();
}
