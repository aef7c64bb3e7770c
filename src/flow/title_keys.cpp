/*
 * Handles a title-screen key: Enter resumes an unfinished game when one is available and announces
 * its player mode, while any other key repeats the prompt for a new game or help.
 */
#include "flow/blackjack.h"

BlockResult Blackjack::titleScreenKeys() {
    if (KeyCode == vk::Enter && flow.canResume) {
        // Cleared first, so a second Enter gets the prompt instead of resuming again.
        flow.canResume = false;
        engine.speechQueue = table.playerMode == SinglePlayer
                                 ? "Resuming an unfinished single-player game. "
                                 : "Resuming an unfinished multi-player game. ";
        ctl.imgKey(keypic::Enter).LoadPicture(engine.tempFolder + "f0-1.gif");
        flow.mode = ResumePending;
    } else {
        engine.speechQueue =
            "Press function key F 9 to start a new game, or function key F 1 for help. ";
    }
    return BlockResult::ToPump;
}
