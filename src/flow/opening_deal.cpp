#include "flow/blackjack.h"
#include "table/hand_rules.h"

// One card of the opening deal to the current hand: the seats in turn, then
// the dealer; the second time round the dealer's card goes face down (or, in
// Europe, is not dealt yet).
void Blackjack::deal() {
    const int h = table.currentHand;
    const bool dealer = h == kDealer;
    const bool second = flow.mode == DealSecondCards;
    const bool animation = flow.preferences[AnimationOff] == 0;

    highlightDealtHand(h);

    engine.speakSyncNext = 1;
    if (animation) {
        if (!dealer) {
            if (table.playerMode == SinglePlayer) {
                engine.speechQueue =
                    table.soloHand ? "You get " : "Hand " + std::to_string(h) + " gets ";
            } else {
                engine.speechQueue = "Player " + std::to_string(h) + " gets ";
            }
        } else if (!second) {
            engine.speechQueue = "The dealer gets ";
        }
    }
    if (dealer && second) playit();

    const int position = takeNextCard();
    table.lastCardImage = second ? h + 5 : h;
    showOpeningCard(h, second, position);

    if (animation) {
        if (!dealer || !second) {
            playit();
        } else if (!table.european) {
            sayit2("The dealer gets a card face down");
        }
    }

    placeOpeningCard(table, h, position, second);

    if (animation && (!dealer || !second)) engine.speechQueue += cardWords(position);
    if (dealer && second) {
        flow.mode = DealComplete;
        keepRound();
    }
}
