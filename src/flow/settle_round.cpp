/*
 * Settles a finished round and turns its outcome into speech. resolve takes each hand's result
 * from settleHands and shows it; when settleHands reports a game end it announces it, queues the
 * new-game prompt and returns to the opening screen. Otherwise it queues resultsSpeech's
 * tab-separated phrases for the speech pump and waits for the continue key.
 */
#include "flow/blackjack.h"

namespace {

// The results read out: each hand's phrase with its player's chips, or, for
// one player, the hands' phrases and then the chips once.
std::string resultsSpeech(const TableState& table, const RoundSettlement& round) {
    std::string speech;
    if (table.playerMode != SinglePlayer) {
        for (int h = 1; h <= 4; ++h) {
            if (table.bet[h] <= 0) continue;
            // Seats with no bet are skipped. With bets of 10 and 0, only player 1's phrase and
            // chips are spoken.
            speech += "\tplayer " + std::to_string(h) + "\t" + round.hands[h].phrase +
                      "\tyou have " + std::to_string(table.chips[h]) + " chips";
        }
        return speech;
    }
    // A lone hand is read without a hand number.
    if (table.soloHand) {
        speech = round.hands[1].phrase;
    } else {
        for (int h = 1; h <= 4; ++h) {
            if (table.bet[h] <= 0) continue;
            speech += "\tHand " + std::to_string(h) + "\t" + round.hands[h].phrase;
        }
    }
    return speech + "\tyou now have " + std::to_string(table.chips[1]) + " chips";
}

}  // namespace

void Blackjack::resolve() {
    const RoundSettlement round = settleHands(table);
    showHandResults(round);

    if (round.end != GameEnd::None) {
        sayit2(round.end == GameEnd::PlayerOutOfChips
                   ? "You lost all your chips, so your game is over"
                   : "Everyone lost all their chips, so that's the end of the game.");
        engine.speechQueue =
            "Press function key F 9 to start a new game, or function key F 1 for help.";
        flow.mode = OpeningScreen;
        return;
    }

    // Makes the pump speak the first non-empty phrase of the results with sayit2 instead of sayit.
    engine.speakSyncNext = 1;
    engine.speechQueue = resultsSpeech(table, round);
    // Kept so that closing help can queue the results again.
    flow.lastPrompt = engine.speechQueue;
    showContinueKey();
}
