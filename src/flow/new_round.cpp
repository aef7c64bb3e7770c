/*
 * Starts a betting round. A finished round first becomes BetweenRounds, and nothing happens while
 * cards are dealt or settled. The shoe is shuffled past its cut point or when flagged, then the
 * betting prompt is queued, with the chip count in single player.
 */
#include "flow/blackjack.h"

void Blackjack::newround() {
    if (flow.mode == RoundOver) flow.mode = BetweenRounds;
    if (flow.mode >= DealFirstCards && flow.mode <= Settlement) return;

    ctl.Engine->Interval = 100;
    ctl.imgSplash->Visible = false;
    clear();

    // The cut point is 26 cards before the end: with two decks, a shuffle comes once the position
    // passes 78.
    if (table.shoePosition > table.deckCount * 52 - 26 || table.reshuffleDue) {
        sayit2(std::string("Please wait a moment while I shuffle the deck") +
               (table.deckCount > 1 ? "s" : ""));
        shuffle();
    }

    flow.mode = Betting;
    // From here the table holds a game of its own, whatever the file held.
    flow.savedGameDamaged = false;
    table.selection = -1;
    display();

    engine.speechQueue =
        "Place your bets, use the arrow keys to make any changes, then press the enter key to deal";
    if (table.playerMode == SinglePlayer) {
        engine.speechQueue += "\tyou have " + std::to_string(table.chips[1]) + " chips";
    }
    flow.lastPrompt = engine.speechQueue;
}
