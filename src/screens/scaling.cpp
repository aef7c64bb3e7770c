#include "flow/blackjack.h"
#include "screens/table_area.h"

using plat::ControlKind;

void Blackjack::setscreen() {
    float xx = static_cast<float>(svc.host.screenWidth()) / ctl.Width;
    float yy = static_cast<float>(svc.host.screenHeight()) / ctl.Height;
    ctl.picbox->Width = static_cast<float>(svc.host.screenWidth());
    ctl.picbox->Height = static_cast<float>(svc.host.screenHeight());
    resizescreen(xx, yy);

    // A settled hand's result picture is as wide as its total label; on a
    // screen wider than 4:3 the label keeps the width it has on a 4:3 screen
    // of the same height, as the rest of the table does.
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    if (area.width < svc.host.screenWidth()) {
        plat::Control& total = ctl.lblTotal(0);
        total.Width = total.Width * (static_cast<float>(area.width) / ctl.picbox->Width);
    }
}

void Blackjack::resizescreen(float xx, float yy) {
    const int count = ctl.Controls.Count();
    for (int i = 0; i < count; ++i) {
        plat::Control& c = ctl.Controls.at(i);
        const ControlKind kind = c.kind();
        if (kind == ControlKind::Label || kind == ControlKind::ListBox ||
            kind == ControlKind::Shape || kind == ControlKind::Image) {
            c.Top = c.Top * yy;
            c.Left = c.Left * xx;
            c.Width = c.Width * xx;
            c.Height = c.Height * yy;
        }
        // Fonts follow the screen's height alone; a label that fits its caption
        // takes its new size from the new font.
        if (kind == ControlKind::Label || kind == ControlKind::ListBox) {
            c.setFontSize(c.FontSize() * yy);
        }
        if (kind == ControlKind::Line) {
            c.X1 = c.X1 * xx;
            c.X2 = c.X2 * xx;
            c.Y1 = c.Y1 * yy;
            c.Y2 = c.Y2 * yy;
        }
    }
    ctl.picbox->Top = 0;
    ctl.picbox->Left = 0;
}
