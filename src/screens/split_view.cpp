#include "flow/blackjack.h"
#include "screens/split_caption.h"
#include "screens/table_area.h"

// Only the first seat caption ever carries a split hand's caption, so the
// second still has the size they all share.
void restoreSeatCaptionSize(FormControls& ctl) {
    plat::Control& first = ctl.lblPlayer(0);
    const plat::Control& second = ctl.lblPlayer(1);
    first.Height = second.Height;
    first.setFontSize(second.FontSize());
}

// The first half of a split hand: its second card put away and the caption
// above the row.
void Blackjack::showFirstHalf(int h) {
    ctl.imgCard(h + 5).Visible = false;
    // The half's own pictures only, so that a long row squeezes right.
    table.handImages.fill(-1);
    table.handImages[0] = 1;
    table.handImages[1] = h;
    plat::Control& caption = ctl.lblPlayer(0);
    caption.setCaption("Split #1");
    // The caption's box ends at the first card, and the halves' choices take
    // the place the pair's have now. From about 800 pixels of height the
    // room between the two is less than the caption's own height: there its
    // box takes just the room, and its letters shrink with it, so that they
    // lie on neither the choices nor the card.
    restoreSeatCaptionSize(ctl);
    const plat::Control& choice = ctl.imgOption(0);
    const float room = ctl.imgCard(h).Top - (choice.Top + choice.Height);
    if (room > 0 && room < caption.Height) {
        caption.setFontSize(caption.FontSize() * room / caption.Height);
        caption.Height = room;
    }
    caption.Top = ctl.imgCard(h).Top - caption.Height;
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    caption.Width = static_cast<float>(area.width);
    caption.Left = static_cast<float>(area.left + 1500);
    caption.Alignment = 0;
    caption.Visible = true;
}

// The second half of a split hand takes the row: the first half's drawn
// cards go, and the half's own card moves to the front.
void Blackjack::showSecondHalf(int h) {
    for (int i = cardpic::FirstDrawn; i <= cardpic::LastDrawn; ++i) ctl.imgCard(i).Visible = false;
    plat::Control& second = ctl.imgCard(h + 5);
    second.Left =
        static_cast<float>(tableArea(svc.host.screenWidth(), svc.host.screenHeight()).left + 600);
    second.Visible = true;
    table.handImages.fill(-1);
    table.handImages[0] = 1;
    table.handImages[1] = h + 5;
    ctl.lblPlayer(0).setCaption("Split #2");
    ctl.lblPlayer(0).Visible = true;
}
