#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/bet_caption.h"
#include "screens/split_caption.h"
#include "screens/table_area.h"
#include "screens/total_caption.h"

namespace {

// Where a seat's column stands on the dealer's table, in twips.
struct SeatColumn {
    float left = 0;
    float width = 0;
    float top = 0;  // half the screen's height
};

// A seat with a bet: its caption, bet and total in a box of the panel's colour.
void laySeat(FormControls& ctl, const TableState& table, int seat, const SeatColumn& column) {
    plat::Control& caption = ctl.lblPlayer(seat - 1);
    caption.Left = column.left;
    caption.Top = column.top;
    caption.Width = column.width;
    caption.Alignment = 2;
    caption.setCaption((table.playerMode == SinglePlayer ? "Hand " : "Player ") +
                       std::to_string(seat));
    caption.Visible = true;

    plat::Control& betLabel = ctl.lblBet(seat - 1);
    betLabel.Left = column.left;
    betLabel.Top = caption.Top + caption.Height;
    betLabel.Width = column.width;
    betLabel.setCaption(betCaption(table.bet[seat]));
    betLabel.Visible = true;

    plat::Control& box = ctl.shpArea(seat - 1);
    box.Top = caption.Top - 150;
    box.Left = column.left - 300;
    box.Width = column.width + 600;
    box.Height = column.top;
    box.FillStyle = 0;
    box.FillColor = ctl.shpSel->FillColor;
    box.ZOrder(1);
    box.Visible = true;

    plat::Control& total = ctl.lblTotal(seat - 1);
    total.Left = column.left;
    total.Top = static_cast<float>(plat::CInt(betLabel.Top + betLabel.Height + 300.0));
    total.Width = column.width;
    total.Visible = true;
    total.setCaption(totalCaption(table, seat));
}

}  // namespace

// The dealer's turn shows the dealer's cards and the seats with a bet; the
// players' cards are not shown again.
void Blackjack::layoutHandsForDealer() {
    for (int i = 0; i <= 9; ++i) {
        ctl.imgOption(i).Visible = false;
        ctl.imgOption(i).Refresh();
    }
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const long u = plat::CInt((static_cast<double>(area.width) - 3000) / 4);
    ctl.shpSel->Visible = false;

    // The first seat caption may still have a split hand's smaller size.
    restoreSeatCaptionSize(ctl);
    for (int i = 1; i <= 4; ++i) {
        ctl.imgPlayer(i - 1).Visible = false;
        ctl.shpArea(i - 1).Visible = false;
        if (table.bet[i] <= 0) continue;
        const SeatColumn column{static_cast<float>(area.left + (u + 600) * (i - 1) + 600),
                                static_cast<float>(u),
                                static_cast<float>(svc.host.screenHeight()) / 2};
        laySeat(ctl, table, i, column);
    }
}

// Under European rules the dealer's ace up brings back the insurance banner
// and the markers of the insured hands while the dealer plays.
void Blackjack::showInsuranceForDealer() {
    ctl.lblInsurance->Visible = true;
    for (int i = 1; i <= 4; ++i) {
        if (!table.insured[i]) continue;
        ctl.shpInsurance(i - 1).ZOrder(0);
        ctl.shpInsurance(i - 1).Visible = true;
    }
}
