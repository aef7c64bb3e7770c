#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/table_area.h"

namespace {

// The width of a card at the opening deal: a quarter of the table less room
// around it.
long openingCardWidth(const TableArea& area) {
    const long u = plat::CInt((static_cast<double>(area.width) - 3000) / 4);
    return u - 900;
}

}  // namespace

// The seat being dealt to lights up; the dealer's cards are dealt unlit.
void Blackjack::highlightDealtHand(int h) {
    plat::Control& band = *ctl.shpSel;
    band.FillColor = plat::rgb(255, 255, 0xC0);
    if (h != kDealer) {
        const plat::Control& box = ctl.shpArea(h - 1);
        band.Top = box.Top;
        band.Left = box.Left;
        band.Width = box.Width;
        band.Height = box.Height;
        band.DrawMode = plat::drawmode::Whiteness;
        band.ZOrder(1);
        band.Visible = true;
    } else {
        band.Width = 0;
    }
    band.Refresh();
}

// A seat's cards sit under its bet, the second a little to the right; the
// dealer's two sit side by side at the top, the second face down.
void Blackjack::showOpeningCard(int h, bool second, int position) {
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const double middle = static_cast<double>(area.left) + static_cast<double>(area.width) / 2.0;
    const long w = openingCardWidth(area);
    const long cardHeight = plat::CInt(static_cast<double>(w) * 1.5);
    const bool dealer = h == kDealer;

    plat::Control& card = ctl.imgCard(table.lastCardImage);
    if (!dealer) {
        const plat::Control& betLabel = ctl.lblBet(h - 1);
        const plat::Control& caption = ctl.lblPlayer(h - 1);
        card.Top = static_cast<float>(plat::CInt(betLabel.Top + betLabel.Height + 300.0));
        long left = plat::CInt((caption.Width - static_cast<double>(w)) / 2 + caption.Left - 300);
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
}
