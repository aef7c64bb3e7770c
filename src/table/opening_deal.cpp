/*
 * Deals one opening card to the current hand and shows it: highlights the hand's area, lays the
 * card image where that hand's first or second card belongs, queues the words spoken for it, and
 * records the card in the hand's row. The flow mode tells first cards from second ones, and the
 * dealer is hand 5. The dealer's second card is laid face down, and in Europe the dealer takes
 * none yet. The dealer's second card ends the opening deal by moving the flow on to DealComplete.
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/table_area.h"

void Blackjack::deal() {
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const double middle = area.left + area.width / 2.0;
    // Card width is a quarter of the table width less 3000, then 900 narrower, and card height is
    // 1.5 times that width: a table width of 9000 gives u 1500, w 600 and a height of 900.
    const long u = plat::CInt((static_cast<double>(area.width) - 3000) / 4);
    const long w = u - 900;
    const long cardHeight = plat::CInt(static_cast<double>(w) * 1.5);
    const int h = table.currentHand;
    const bool dealer = h == 5;
    const bool second = flow.mode == DealSecondCards;
    const bool animation = flow.preferences[2] == 0;

    plat::Control& band = *ctl.shpSel;
    band.FillColor = plat::rgb(255, 255, 0xC0);
    if (!dealer) {
        // Seat controls count from 0 while hands count from 1, hence h - 1 here and for the bet
        // and caption labels below.
        const plat::Control& box = ctl.shpArea(h - 1);
        band.Top = box.Top;
        band.Left = box.Left;
        band.Width = box.Width;
        band.Height = box.Height;
        band.DrawMode = 16;
        band.ZOrder(1);
        band.Visible = true;
    } else {
        band.Width = 0;
    }
    band.Refresh();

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
    // First cards use images 1 to 5 by hand, second cards images 6 to 10.
    table.lastCardImage = second ? h + 5 : h;

    plat::Control& card = ctl.imgCard(table.lastCardImage);
    if (!dealer) {
        const plat::Control& betLabel = ctl.lblBet(h - 1);
        const plat::Control& caption = ctl.lblPlayer(h - 1);
        card.Top = static_cast<float>(plat::CInt(betLabel.Top + betLabel.Height + 300.0));
        long left = plat::CInt((caption.Width - static_cast<double>(w)) / 2 + caption.Left - 300);
        // The second card sits 600 to the right of the first, overlapping it.
        if (second) left += 600;
        card.Left = static_cast<float>(left);
    } else {
        card.Top = 600;
        card.Left = static_cast<float>(second ? plat::CInt(middle + 150)
                                              : plat::CInt(middle - static_cast<double>(w) - 150));
    }
    card.Width = static_cast<float>(w);
    card.Height = static_cast<float>(cardHeight);
    card.Visible = true;
    card.ZOrder(0);
    if (dealer && second) {
        card.LoadPicture(engine.tempFolder + "cardback.gif");
        card.ZOrder(1);
        if (table.european) card.Visible = false;
    } else {
        card.LoadPicture(cardPicture(position));
    }
    card.Refresh();

    if (animation) {
        if (!dealer || !second) {
            playit();
        } else if (!table.european) {
            sayit2("The dealer gets a card face down");
        }
    }

    HandRow& row = rowOf(h);
    if (!second) {
        row[1] = position;
    } else {
        table.isSoft[static_cast<size_t>(h)] = false;
        table.isBlackjack[static_cast<size_t>(h)] = false;
        // Taking back one shoe position makes the card just taken the next one dealt, and the
        // dealer's total is the first card's value alone until the dealer's turn.
        if (dealer && table.european) {
            // No hole card in Europe: the card stays the next one of the shoe.
            row[0] = cardValue(row[1]);
            row[2] = 0;
            table.shoePosition -= 1;
        } else {
            row[2] = position;
            const int v1 = cardValue(row[1]);
            const int v2 = cardValue(row[2]);
            row[0] = v1 + v2;
            if (v1 == 1 || v2 == 1) table.isSoft[static_cast<size_t>(h)] = true;
            // The two-card total counts an ace as 1, so an ace and a ten make 11: an ace with a
            // king gives 1 + 10 = 11 on a soft hand, which is a blackjack.
            if (table.isSoft[static_cast<size_t>(h)] && v1 + v2 == 11) {
                table.isBlackjack[static_cast<size_t>(h)] = true;
            }
        }
    }

    if (animation && (!dealer || !second)) engine.speechQueue += cardWords(position);
    if (dealer && second) flow.mode = DealComplete;
}
