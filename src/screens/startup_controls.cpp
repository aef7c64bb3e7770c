#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/table_area.h"

// The title picture over the table, a tenth taller than the screen. On a
// screen wider than 4:3 it keeps the width of a 4:3 screen of the same height
// and stands in the middle, as the table does, so that it keeps its
// proportions.
void Blackjack::showSplash() {
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    plat::Control& splash = *ctl.imgSplash;
    splash.Top = 0;
    splash.Left = static_cast<float>(area.left);
    splash.Width = static_cast<float>(area.width);
    splash.Height = static_cast<float>(1.1 * ctl.picbox->Height);
    splash.Visible = true;
}

// Every control array to its full length.
void Blackjack::loadControlArrays() {
    for (int i = 1; i <= cardpic::LastDrawn; ++i) ctl.imgCard.Load(i);
    for (int i = 1; i <= 3; ++i) {
        ctl.imgPlayer.Load(i);
        ctl.lblPlayer.Load(i);
        ctl.lblBet.Load(i);
        ctl.lblAmt.Load(i);
        ctl.lblTotal.Load(i);
        ctl.imgResult.Load(i);
    }
    for (int i = 1; i <= 9; ++i) ctl.imgOption.Load(i);
    for (int i = 1; i <= 5; ++i) ctl.imgTick.Load(i);
    for (int i = 1; i <= 19; ++i) ctl.lblOptMenu.Load(i);
    for (int i = 1; i <= 25; ++i) ctl.shpBar.Load(i);
    for (int i = 1; i <= 38; ++i) ctl.lblBar.Load(i);
    for (int i = 1; i <= 311; ++i) ctl.lne.Load(i);
    for (int i = 1; i <= 12; ++i) ctl.imgKey.Load(i);
}

// The band behind the key strip, the menu label and the confirmation box's
// text, sized to the screen.
void Blackjack::placeStartupControls() {
    const int W = svc.host.screenWidth();
    const int H = svc.host.screenHeight();
    long k = plat::CInt((W - 3300) / 10.0);
    long h = plat::CInt(1.5 * static_cast<double>(k));
    ctl.shpOff->Left = 0;
    ctl.shpOff->Top = static_cast<float>(H - h);
    ctl.shpOff->Height = static_cast<float>(2 * h);
    ctl.shpOff->Width = static_cast<float>(W);
    ctl.shpOff->Visible = false;

    // The menu label keeps to the corner's 300 twips, where the insurance
    // legend's first key begins: grown with the fonts it lay on that key. A
    // screen taller than the tallest laid out as it is draws it larger with
    // the table.
    ctl.lblMenu->Left = 0;
    ctl.lblMenu->Top = 0;
    ctl.lblMenu->Width = 300;
    ctl.lblMenu->Height = 300;
    ctl.lblMenu->setFontSize(12);
    ctl.lblMenu->Visible = true;
    // The confirmation box writes as large as the menus.
    svc.confirm.setTextSize(ctl.lstMenu->FontSize());
}

void Blackjack::hideSeatLabels() {
    for (int i = 0; i <= 3; ++i) {
        ctl.lblPlayer(i).Visible = false;
        ctl.lblBet(i).Visible = false;
        ctl.lblTotal(i).Visible = false;
        float side = ctl.lblInsurance->Height / 2 + 150;
        ctl.shpInsurance(i).Height = side;
        ctl.shpInsurance(i).Width = side;
    }
}
