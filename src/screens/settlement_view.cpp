/*
 * Shows a round's outcome and the way on. showHandResults hides the insurance banner and markers,
 * puts a result picture under each settled seat's total, then places chip counts, either one pool
 * label for a single player or one per seat. showContinueKey puts Enter and a yellow Continue
 * caption on a black band near the top right of the table area.
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/table_area.h"

void Blackjack::showHandResults(const RoundSettlement& round) {
    ctl.lblInsurance->Visible = false;
    for (int i = 0; i <= 3; ++i) ctl.shpInsurance(i).Visible = false;
    static const char* const kPictures[] = {"draw.gif", "tick.gif", "cross.gif"};
    for (int h = 1; h <= 4; ++h) {
        // Settlement hands are indexed 1 to 4 while the controls are 0 to 3; an unsettled seat
        // keeps whatever it showed.
        const HandSettlement& s = round.hands[h];
        if (!s.settled) continue;
        plat::Control& totalLabel = ctl.lblTotal(h - 1);
        const plat::Control& betLabel = ctl.lblBet(h - 1);
        totalLabel.Top = betLabel.Top + betLabel.Height + 300;
        totalLabel.Left = ctl.lblPlayer(h - 1).Left;
        plat::Control& result = ctl.imgResult(h - 1);
        result.Top = totalLabel.Top + 1000;
        result.Left = totalLabel.Left;
        result.Width = totalLabel.Width;
        // The picture is square, as tall as the total label is wide.
        result.Height = totalLabel.Width;
        // The outcome's numeric value indexes kPictures, so draw, tick and cross must stay in the
        // order of that enum's values 0, 1 and 2.
        result.LoadPicture(engine.tempFolder + kPictures[static_cast<int>(s.outcome)]);
        result.ZOrder(0);
        result.Visible = true;
        result.Refresh();
    }

    if (table.playerMode == SinglePlayer) {
        placePoolLabel();
    } else {
        for (int h = 1; h <= 4; ++h) {
            placeSeatChipLabel(h);
            // Only seats with a bet above zero show their amounts.
            if (table.bet[h] > 0) ctl.lblAmt(h - 1).Visible = true;
        }
    }
    // On a big screen the dealer's cards reach down to the chip counts; the
    // counts are read in front of them, every digit.
    for (int i = 0; i <= 3; ++i) {
        if (ctl.lblAmt(i).Visible) ctl.lblAmt(i).ZOrder(0);
    }
}

// Enter, on a black band at the top right of the table, leads to the next round.
void Blackjack::showContinueKey() {
    plat::Control& key = ctl.imgKey(keypic::Enter);
    key.LoadPicture(engine.tempFolder + "en-0.gif");
    plat::Control& label = ctl.lblOptMenu(3);
    label.setCaption("Continue");
    label.BackStyle = 0;
    label.setBorderStyle(0);
    label.ForeColor = plat::rgb(255, 255, 0);
    key.Height = 1.2f * ctl.lblOptMenu(1).Height;
    key.Width = key.Height;
    // The band allows 150 on each side and 150 between key and caption: a key of 360 and a caption
    // of 1000 give a band 1810 wide and 660 high.
    const long bandWidth = plat::CInt(key.Width + label.Width + 450.0);
    const long bandHeight = plat::CInt(key.Height + 300.0);
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    // The band ends 300 inside the table area's right edge, not the screen's, so on a wide screen
    // it stays over the table.
    const long bandLeft = area.right() - bandWidth - 300;
    // The top follows the card height, one third of card 0 plus 300.
    const long bandTop = plat::CInt(ctl.imgCard(0).Height / 3.0 + 300);
    plat::Control& band = *ctl.shpSel;
    band.Top = static_cast<float>(bandTop);
    band.Width = static_cast<float>(bandWidth);
    band.Left = static_cast<float>(bandLeft);
    band.Height = static_cast<float>(bandHeight);
    band.FillStyle = 0;
    band.FillColor = 0;
    // The deal may have left the highlight painting white; the band is black.
    band.DrawMode = plat::drawmode::CopyPen;
    band.ZOrder(0);
    band.Visible = true;
    key.Top = static_cast<float>(bandTop + 150);
    key.Left = static_cast<float>(bandLeft + 150);
    label.Top = static_cast<float>(bandTop + 150);
    label.Left = key.Left + key.Width + 150;
    key.ZOrder(0);
    label.ZOrder(0);
    key.Visible = true;
    label.Visible = true;
}
