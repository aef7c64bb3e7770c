/*
 * Opens the new-game dialog and drives it from the keyboard. newgame checks the mode, asks for
 * confirmation mid-game, remembers the seat and the previous mode, and switches to NewGameDialog.
 * newGameDialogKeys then toggles between single and multi player. On Enter it starts a fresh game
 * with reset chips; on Escape it restores the earlier mode, screen and seat.
 */
#include "flow/blackjack.h"

void Blackjack::newgame() {
    const int mode = flow.mode;
    // Modes up to OptionsMenu, and those from DealFirstCards to DealerTurn, ignore the request;
    // the test relies on the mode values being ordered.
    if (mode <= OptionsMenu || (mode >= DealFirstCards && mode <= DealerTurn)) return;
    // Only modes past BetweenRounds ask for confirmation; earlier ones open the dialog at once.
    if (mode > BetweenRounds) {
        engine.speakSyncNext = 0;
        sayit(
            "Are you sure you want to start a new game? Press the enter key to confirm or the "
            "escape key to cancel.");
        if (!svc.confirm.ask("Start a new game. Are you sure?")) {
            sayit("cancelled");
            return;
        }
    }

    showNewGameDialog();

    // Kept so that returnToSeat can restore the betting seat, since the dialog reuses selection as
    // 0 for single and 1 for multi.
    flow.seatBeforeOverlay = table.selection;
    table.selection = table.playerMode == SinglePlayer ? 0 : 1;
    centreTick(ctl.imgTick(0), ctl.lblOptMenu(2 + table.selection));

    engine.speechQueue =
        std::string(
            "Use the arrow keys to choose the number of players, then press enter to begin, "
            "currently set to ") +
        (table.playerMode == SinglePlayer ? "single " : "multi-") + "player game";
    table.european = flow.menuOption[1][2] != 1;
    flow.previousMode = mode;
    flow.mode = NewGameDialog;
    flow.lastPrompt = engine.speechQueue;
}

BlockResult Blackjack::newGameDialogKeys() {
    if (KeyCode > 0) {
        ctl.imgKey(keypic::Left).LoadPicture(engine.tempFolder + "cl-0.gif");
        ctl.imgKey(keypic::Right).LoadPicture(engine.tempFolder + "cr-0.gif");
    }
    switch (KeyCode) {
        case vk::Left:
        case vk::Up:
        case vk::Right:
        case vk::Down:
            // There are only two choices, so any arrow flips the selection: 0 becomes 1 and 1
            // becomes 0.
            table.selection = table.selection + 1 == 1 ? 1 : 0;
            centreTick(ctl.imgTick(0), ctl.lblOptMenu(2 + table.selection));
            engine.speechQueue =
                table.selection == 0 ? "Single player game " : "Multi player game ";
            flow.lastPrompt = engine.speechQueue;
            return BlockResult::Continue;
        case vk::Enter:
            table.playerMode = table.selection == 0 ? SinglePlayer : MultiPlayer;
            flow.preferences[PlayerCount] = table.playerMode;
            // Every seat starts again with 100 chips and no bet, and seat 1 then gets a bet of 10.
            for (int i = 1; i <= 4; ++i) {
                table.chips[i] = 100;
                table.bet[i] = 0;
            }
            table.bet[1] = 10;
            table.shoePosition = kShoeSize;
            flow.canResume = false;
            newround();
            return BlockResult::ToPump;
        case vk::Space:
            engine.speechQueue = flow.lastPrompt;
            return BlockResult::ToPump;
        case vk::Escape:
            ctl.lblSetup->Visible = false;
            for (int i = 0; i <= 19; ++i) ctl.lblOptMenu(i).Visible = false;
            for (int i = 0; i <= 4; ++i) ctl.imgTick(i).Visible = false;
            ctl.shpSel->Visible = false;
            flow.mode = flow.previousMode;
            display();
            returnToSeat();
            engine.speechQueue = "cancelled \t" + flow.lastPrompt;
            // Going back to the opening screen redraws it and speaks its own prompt, dropping the
            // queued "cancelled".
            if (flow.mode == OpeningScreen) {
                openingscreen();
                engine.speechQueue = flow.lastPrompt;
            }
            return BlockResult::Continue;
        default:
            return BlockResult::Continue;
    }
}
