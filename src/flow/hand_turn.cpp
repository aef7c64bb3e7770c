/*
 * Moves play to the next hand with a bet and announces its position. nextplayer hides every drawn
 * card picture except the dealer's and clears the picture map. A result of 4 or less selects that
 * hand and calls showoptions, while a larger result tells the caller no hand remains. showoptions
 * speaks the cards, the total, the dealer's up card, and then the choices offered.
 */
#include "flow/blackjack.h"
#include "speech/sound_names.h"
#include "table/hand_rules.h"

int Blackjack::nextplayer() {
    const int next = nextHandWithBet(table, table.currentHand);
    for (int i = 1; i <= cardpic::LastDrawn; ++i) {
        if (i != cardpic::DealerUp && i != cardpic::DealerHole) ctl.imgCard(i).Visible = false;
    }
    if (table.european) ctl.imgCard(cardpic::DealerHole).Visible = false;
    table.handImages.fill(-1);
    // The hand and picture state only change when a hand is left to play.
    if (next <= 4) {
        table.currentHand = next;
        table.handImages[0] = 2;
        table.handImages[1] = next;
        table.handImages[2] = next + 5;
        highlighthand();
        showscore();
        showoptions();
    }
    return next;
}

void Blackjack::showoptions() {
    const int h = table.currentHand;
    const HandRow& row = handRow(table, h);
    engine.speakSyncNext = 1;

    // row[3] is the third card, so the hand or player is named only before any card has been drawn
    // to the hand.
    if (row[3] == 0) {
        if (table.playerMode == SinglePlayer) {
            if (!table.soloHand) sayit2("Hand " + std::to_string(h));
        } else {
            sayit("Player " + std::to_string(h));
        }
    }
    if (table.isBlackjack[h]) {
        sayit2("You have blackjack");
        flow.lastPrompt = "You have blackjack";
        playit2(effect::Cheer);
        return;
    }

    std::string& queue = engine.speechQueue;
    queue = "your cards are ";
    // Cards are read from row[1] onward until a zero entry or row[12].
    for (int c = 1; c <= 12 && row[static_cast<size_t>(c)] != 0; ++c) {
        if (c > 1) queue += " ";
        queue += cardWords(row[static_cast<size_t>(c)]);
    }
    settleSoftness(table, h);
    queue += "\tThe total is " + std::to_string(row[0]);
    // A soft hand gives both totals. For example, a total of 7 is spoken as "7 or 17".
    if (table.isSoft[h]) queue += " or " + std::to_string(row[0] + 10);
    const int up = table.dealerHand[1];
    // An American ace was already checked for blackjack during insurance, so the player hears that
    // the dealer has none.
    if (!table.european && cardValue(up) == 1) {
        queue += "\tthe dealer has an ace but does not have blackjack";
    } else {
        queue += "\tthe dealer is showing " + cardWords(up);
    }
    queue += "\tUse the left and right arrow keys to make your choice, followed by the enter key";

    showChoices(h, lastChoiceOffered(table, h));
    table.selection = -1;
    flow.lastPrompt = queue;
}
