#include "flow/blackjack.h"

void Blackjack::Engine_Timer() {
    // A tick that falls due while another is held (synchronous speech, a
    // confirmation box) is dropped, not made up.
    if (tickRunning_ || ended_) return;
    tickRunning_ = true;
    try {
        runTick();
    } catch (...) {
        tickRunning_ = false;
        KeyCode = 0;
        Shift = 0;
        throw;
    }
    tickRunning_ = false;
    KeyCode = 0;
    Shift = 0;
}

void Blackjack::runTick() {
    KeyCode = 0;
    Shift = 0;

    // The first tick only leaves start-up, so the welcome is heard from the second.
    if (flow.mode == Startup) {
        flow.mode = OpeningScreen;
        return;
    }

    if (engine.speechQueue.empty() && flow.mode == ResumePending && engine.speechBusy == 0) {
        newround();
    }

    if (flow.keyBuffer.size() == 2) {
        KeyCode = static_cast<unsigned char>(flow.keyBuffer[0]);
        char digit = flow.keyBuffer[1];
        Shift = (digit >= '0' && digit <= '9') ? digit - '0' : 0;
        flow.keyBuffer.clear();
        engine.speechQueue.clear();
        engine.speechBusy = 0;
        ctl.lstMenu->Visible = false;
        if (KeyCode != vk::F2 && KeyCode != vk::F4) ctl.lstMenu2->Visible = false;
        // Leaving unsaved is offered for the key right after a failed save
        // only; any other key plays on, and the leave is over.
        if (KeyCode != vk::F12) goOnPlaying();
        globalKeys();
        if (ended_) return;
    }

    if (svc.voice->RunningState() == plat::Voice::Done && engine.voiceIndex >= 1) {
        engine.speechBusy = 0;
    }

    BlockResult result = runPhaseChain();
    if (result == BlockResult::EndTick) return;
    speechPump();
}

BlockResult Blackjack::runPhaseChain() {
    // Each test reads `mode` as it stands, so a block that changes it can lead
    // into a later block in the same tick.
    if (flow.mode == Help && KeyCode == vk::Escape) {
        helpClose();
        return BlockResult::ToPump;
    }
    if (flow.mode == OpeningScreen && KeyCode > 0) {
        titleScreenKeys();
        return BlockResult::ToPump;
    }
    if (flow.mode == NewGameDialog) {
        BlockResult r = newGameDialogKeys();
        if (r != BlockResult::Continue) return r;
    }
    if (flow.mode == RoundOver) {
        roundOverKeys();
        return BlockResult::ToPump;
    }
    if (engine.speechBusy == 0 && (flow.mode == DealFirstCards || flow.mode == DealSecondCards)) {
        BlockResult r = dealOneCard();
        if (r != BlockResult::Continue) return r;
    }
    if (engine.speechBusy == 0 && flow.mode == DealComplete) {
        BlockResult r = insuranceCheck();
        if (r != BlockResult::Continue) return r;
    }
    if (engine.speechBusy == 0 && flow.mode == PlayerTurn && table.currentHand == 0) {
        firstHandTurn();
        return BlockResult::ToPump;
    }
    if (flow.mode == Betting) {
        BlockResult r = bettingKeys();
        if (r != BlockResult::Continue) return r;
    }
    if (flow.mode == Insurance) {
        BlockResult r = insuranceKeys();
        if (r != BlockResult::Continue) return r;
    }
    if (flow.mode == PlayerTurn) {
        playerTurnKeys();
        return BlockResult::ToPump;
    }
    if (flow.mode == DealerTurn) {
        dealerTurn();
        return BlockResult::ToPump;
    }
    if (flow.mode == Settlement) {
        settleRound();
        return BlockResult::ToPump;
    }
    if (flow.mode == OptionsMenu) {
        optionsMenuKeys();
        return BlockResult::ToPump;
    }
    return BlockResult::Continue;
}

void Blackjack::helpClose() {
    flow.mode = flow.previousMode;
    // Help opened over the options menu or the new-game dialog gives that
    // overlay back its own way home.
    if (flow.helpOverOverlay) {
        flow.previousMode = flow.overlayReturnMode;
        flow.helpOverOverlay = false;
    }
    sayit("");
    ctl.imgHelp->Visible = false;
    restoreHelpKeys();
    display();
    engine.speechQueue = flow.lastPrompt;
}
