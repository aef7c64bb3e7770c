/*
 * Resets the screen for play: it hides the selection band, the title, every key picture and
 * captions 1 to 3, paints the table green, puts the insurance banner just above mid-height inside
 * the table area, and places each seat's caption and bet label from 150 twips above the middle of
 * the screen.
 */
#include "flow/blackjack.h"
#include "screens/table_area.h"

void Blackjack::playingTable() {
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const auto H = static_cast<float>(svc.host.screenHeight());
    ctl.shpSel->Visible = false;
    ctl.lblOptMenu(0).Visible = false;

    plat::Control& banner = *ctl.lblInsurance;
    banner.Top = H / 2 - banner.Height - 300;
    banner.Left = static_cast<float>(area.left + 300);
    banner.Width = static_cast<float>(area.width - 600);

    table.selection = -1;
    ctl.picbox->BackColor = plat::rgb(0, 64, 0);

    for (int i = 0; i <= 3; ++i) {
        ctl.shpArea(i).Top = H / 2 - 150;
        ctl.imgPlayer(i).Visible = false;
        ctl.lblAmt(i).Visible = false;
        plat::Control& caption = ctl.lblPlayer(i);
        caption.Top = ctl.shpArea(i).Top;
        caption.Visible = true;
        // Each bet label sits directly under its seat's caption, which later layouts use as the
        // anchor for cards and totals.
        ctl.lblBet(i).Top = caption.Top + caption.Height;
    }
    for (int i = 0; i <= 4; ++i) ctl.imgKey(i).Visible = false;
    for (int i = 1; i <= 3; ++i) ctl.lblOptMenu(i).Visible = false;
}
