/*
 * Places cards as they are dealt. makeRoomForCard records the picture in handImages and returns
 * the left edge for the next card. When the row would run past the table, it first moves the cards
 * already placed closer together. showDrawnCard then shows the picture there, at the hand's row
 * height, and updates the score picture. The dealer's up and hole cards have fixed pictures and
 * sit side by side at the table's left.
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/table_area.h"
#include "table/hand_rules.h"

// Where the next drawn card of a hand goes. A row that would run off the
// table is squeezed so that the newest card still ends well inside it.
float Blackjack::makeRoomForCard(int target, int picture) {
    // n counts the cards already in the hand, before this one.
    const int n = cardCount(handRow(table, target));
    const float w = ctl.imgCard(1).Width;
    auto& images = table.handImages;
    // images[0] is the count of recorded pictures; at most 12 are kept, and later cards are
    // neither recorded nor moved when squeezing.
    if (images[0] < 12) {
        images[0] += 1;
        images[static_cast<size_t>(images[0])] = picture;
    }
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const auto W = static_cast<double>(area.width);  // the table's, the screen's up to 4:3
    double s = w + 300.0;
    // Say W is 12000, the card 1095 wide and n is 7: 8 times 1395 plus 2400 is 13560, too wide. So
    // s becomes CInt(8505 / 7), which is 1215, and the new card starts at left+9105. It ends 1800
    // inside the right edge. The first recorded card stays at left+600.
    if ((n + 1) * s + 2400 > W && n > 0) {
        s = static_cast<double>(plat::CInt((W - 2400 - w) / n));
        for (int i = 2; i <= images[0]; ++i) {
            ctl.imgCard(images[static_cast<size_t>(i)]).Left =
                static_cast<float>(static_cast<double>(area.left) + s * (i - 1) + 600);
        }
    }
    return static_cast<float>(static_cast<double>(area.left) + 600 + s * n);
}

void Blackjack::showDrawnCard(int target, int picture, int position, float left) {
    const bool player = target != kDealer;
    // Dealer cards sit at a fixed top of 600; a player's sit at the height of that seat's first
    // card.
    const float top = player ? ctl.imgCard(target).Top : 600;
    const float w = ctl.imgCard(1).Width;
    const float cardHeight = ctl.imgCard(1).Height;

    const int savedHand = table.currentHand;
    // showscore reads currentHand, so it is pointed at the dealer for the call and restored
    // straight after.
    if (!player) table.currentHand = kDealer;
    showscore();
    table.currentHand = savedHand;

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
}

void Blackjack::showDealerUpCard() {
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    plat::Control& up = ctl.imgCard(cardpic::DealerUp);
    up.Left = static_cast<float>(area.left + 600);
    up.Visible = true;
    up.Refresh();
}

// The dealer's second card face up beside the first.
void Blackjack::showHoleCard(int position) {
    const plat::Control& up = ctl.imgCard(cardpic::DealerUp);
    plat::Control& hole = ctl.imgCard(cardpic::DealerHole);
    hole.LoadPicture(cardPicture(position));
    // The hole card keeps the same 300-twip gap that hands use between cards.
    hole.Left = up.Left + 300 + up.Width;
    hole.ZOrder(0);
    hole.Visible = true;
    hole.Refresh();
}
