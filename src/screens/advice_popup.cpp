#include "flow/blackjack.h"

// The small list that shows an answer: measured in the list's own font,
// as wide as its first line, centred under the top of the highlight panel.
void Blackjack::showAdvicePopup(const std::vector<std::string>& lines, int heightInLines) {
    plat::Control& list = *ctl.lstMenu2;
    lstMenu2HoldsSubMenu_ = false;
    list.items = lines;
    list.ListIndex = -1;
    ctl.FontSize = list.FontSize();
    list.Height = static_cast<float>(heightInLines) * ctl.TextHeight("Sy");
    list.Width = ctl.TextWidth(lines.front());
    list.Top = ctl.shpSel->Top + 150;
    list.Left = (static_cast<float>(svc.host.screenWidth()) - list.Width) / 2;
    list.ZOrder(0);
    list.Visible = true;
}
