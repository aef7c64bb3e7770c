/*
 * Deals a card to the current player hand or, outside the player's turn, to the dealer; places its
 * picture along the row and announces it. turnholecard shows the dealer's second card, dealing it
 * first in European play. Both update the row's total and softness, refresh the score, and play
 * the card sound before speaking. handImages lists the pictures of the row now being dealt to, so
 * that later cards can squeeze them together.
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/table_area.h"

bool Blackjack::handIsFull(int hand) {
    return cardCount(rowOf(hand)) >= 12;
}

void Blackjack::drawacard() {
    // Any mode other than PlayerTurn deals to the dealer, hand 5.
    const bool player = flow.mode == PlayerTurn;
    const int target = player ? table.currentHand : 5;
    HandRow& row = rowOf(target);
    const int n = cardCount(row);
    // A row holds twelve cards; the turn never asks for a thirteenth.
    if (n >= 12) return;

    const float w = ctl.imgCard(1).Width;
    const float cardHeight = ctl.imgCard(1).Height;
    const int picture = nextCardPicture();
    auto& images = table.handImages;
    // handImages[0] counts the pictures listed after it; past 12 a new picture is still shown but
    // no longer listed.
    if (images[0] < 12) {
        images[0] += 1;
        images[static_cast<size_t>(images[0])] = picture;
    }
    // A player's card lines up with the top of that hand's first card picture; the dealer's row is
    // 600 twips from the top.
    const float top = player ? ctl.imgCard(target).Top : 600;

    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const auto W = static_cast<double>(area.width);  // the table's, the screen's up to 4:3
    // Cards sit w + 300 apart, starting 600 in from the table's left. With W 12000, w 1000 and n
    // 8, the sum 9 × 1300 + 2400 passes 12000, so s becomes 8600 / 8 = 1075. n > 0 keeps the first
    // card from dividing by zero.
    double s = w + 300.0;
    if ((n + 1) * s + 2400 > W && n > 0) {
        // Squeeze the row so that the newest card still ends well inside the table.
        s = static_cast<double>(plat::CInt((W - 2400 - w) / n));
        for (int i = 2; i <= images[0]; ++i) {
            ctl.imgCard(images[static_cast<size_t>(i)]).Left =
                static_cast<float>(area.left + s * (i - 1) + 600);
        }
    }
    const auto left = static_cast<float>(area.left + 600 + s * n);

    const int position = takeNextCard();
    row[static_cast<size_t>(n) + 1] = position;
    const int v = cardValue(position);
    row[0] += v;
    bool& soft = table.isSoft[static_cast<size_t>(target)];
    // An ace marks the hand soft; once the total with aces as 1 is over 11, an ace counted as 11
    // would pass 21. So A then 5 is soft 6, and a following 9 makes a hard 15.
    if (v == 1) soft = true;
    if (row[0] > 11) soft = false;

    // showscore reads currentHand, so for a dealer card it is set to 5 only for the call and
    // restored afterwards.
    const int savedHand = table.currentHand;
    if (!player) table.currentHand = 5;
    showscore();
    table.currentHand = savedHand;

    // lastCardImage moves on only now, so nextCardPicture gives the following picture to the next
    // card.
    table.lastCardImage = picture;
    plat::Control& card = ctl.imgCard(picture);
    card.Top = top;
    card.Left = left;
    card.Width = w;
    card.Height = cardHeight;
    card.LoadPicture(cardPicture(position));
    card.Visible = true;
    card.ZOrder(0);
    card.Refresh();

    playit();
    // Setting speakSyncNext to 1 makes the pump speak its next phrase synchronously.
    engine.speakSyncNext = 1;
    if (player) {
        sayit2((table.soloHand ? "You get " : "The player gets ") + cardWords(position));
    } else {
        sayit2("The dealer gets " + cardWords(position));
        const int total = row[0];
        if (total > 21) {
            sayit2("The dealer is bust");
        } else if (soft) {
            // A soft total is said both ways, such as "7 or 17".
            sayit2("The total is " + std::to_string(total) + " or " + std::to_string(total + 10));
        } else {
            sayit2("The total is " + std::to_string(total));
        }
    }
    // Option pictures 2 to 4 and 7 to 9 are hidden once any card has been drawn.
    for (int i : {2, 3, 4, 7, 8, 9}) ctl.imgOption(i).Visible = false;
}

void Blackjack::turnholecard() {
    engine.speakSyncNext = 1;
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    // The up card, picture 5, goes to the start of the row, and the hole card, picture 10, follows
    // it w + 300 further on.
    plat::Control& up = ctl.imgCard(5);
    up.Left = static_cast<float>(area.left + 600);
    up.Visible = true;
    up.Refresh();

    HandRow& row = table.dealerHand;
    // In European play the second card is dealt only now, from the shoe; otherwise row[2] already
    // holds it.
    if (table.european) {
        const int position = takeNextCard();
        row[2] = position;
        const int second = cardValue(position);
        row[0] = cardValue(row[1]) + second;
        if (second == 1) table.isSoft[5] = true;
    }
    // A soft 11 with aces counted as 1 is an ace and a ten-card: the dealer's blackjack.
    if (row[0] == 11 && table.isSoft[5]) table.isBlackjack[5] = true;

    plat::Control& hole = ctl.imgCard(10);
    hole.LoadPicture(cardPicture(row[2]));
    hole.Left = up.Left + 300 + up.Width;
    hole.ZOrder(0);
    hole.Visible = true;
    hole.Refresh();

    playit();
    showscore();
    // The dealer's row now lists its two pictures, 5 and 10, so drawacard can squeeze them.
    table.handImages.fill(-1);
    table.handImages[0] = 2;
    table.handImages[1] = 5;
    table.handImages[2] = 10;

    const std::string words = cardWords(row[2]);
    sayit2((table.european ? "The dealer gets " : "The dealer's hidden card is ") + words);
    if (table.isBlackjack[5]) {
        sayit2("The dealer has blackjack");
    } else if (table.isSoft[5]) {
        sayit2("The total is " + std::to_string(row[0]) + " or " + std::to_string(row[0] + 10));
    } else {
        sayit2("The total is " + std::to_string(row[0]));
    }
}
