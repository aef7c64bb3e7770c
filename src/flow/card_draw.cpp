/*
 * Draws one card from the shoe onto the current player's hand or the dealer's, shows it, and
 * announces it along with the dealer's new total. Also turns over the dealer's hole card and
 * announces it. Both play the card sound before speaking.
 */
#include "flow/blackjack.h"
#include "table/hand_rules.h"

void Blackjack::drawacard() {
    const bool player = flow.mode == PlayerTurn;
    const int target = player ? table.currentHand : kDealer;
    // A row holds twelve cards; the turn never asks for a thirteenth.
    if (handIsFull(table, target)) return;

    // The picture is looked up before the card is taken from the shoe, and the row makes room
    // before the card is added.
    const int picture = nextCardPicture();
    const float left = makeRoomForCard(target, picture);
    const int position = takeNextCard();
    addDrawnCard(table, target, position);
    showDrawnCard(target, picture, position, left);

    playit();
    engine.speakSyncNext = 1;
    if (player) {
        sayit2((table.soloHand ? "You get " : "The player gets ") + cardWords(position));
    } else {
        sayit2("The dealer gets " + cardWords(position));
        // Soft totals are read both ways: a soft 7 is said as "7 or 17".
        const int total = table.dealerHand[0];
        if (total > 21) {
            sayit2("The dealer is bust");
        } else if (table.isSoft[kDealer]) {
            sayit2("The total is " + std::to_string(total) + " or " + std::to_string(total + 10));
        } else {
            sayit2("The total is " + std::to_string(total));
        }
    }
    // These option pictures are hidden after every draw.
    for (int i : {2, 3, 4, 7, 8, 9}) ctl.imgOption(i).Visible = false;
}

void Blackjack::turnholecard() {
    engine.speakSyncNext = 1;
    showDealerUpCard();
    // Under the European rule the dealer's second card is taken from the shoe only now; otherwise
    // 0 is passed.
    completeDealerHand(table, table.european ? takeNextCard() : 0);
    const HandRow& row = table.dealerHand;
    showHoleCard(row[2]);

    playit();
    showscore();
    table.handImages.fill(-1);
    table.handImages[0] = 2;
    table.handImages[1] = cardpic::DealerUp;
    table.handImages[2] = cardpic::DealerHole;

    const std::string words = cardWords(row[2]);
    sayit2((table.european ? "The dealer gets " : "The dealer's hidden card is ") + words);
    if (table.isBlackjack[kDealer]) {
        sayit2("The dealer has blackjack");
    } else if (table.isSoft[kDealer]) {
        sayit2("The total is " + std::to_string(row[0]) + " or " + std::to_string(row[0] + 10));
    } else {
        sayit2("The total is " + std::to_string(row[0]));
    }
}
