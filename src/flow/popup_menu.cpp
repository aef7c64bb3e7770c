/*
 * Builds and handles the popup menu. lblMenu_Click fills and shows the main list. Its first two
 * entries, Help and Change voice, open a second list through showMenu; the others go to doMenu,
 * which presses the matching function key. lstMenu2_Click acts on the second list only while
 * lstMenu2HoldsSubMenu_ is set, picking a help page or a voice. Clicks on the picture box or
 * splash close both lists. Sizes come from the form's text metrics once its font size matches the
 * list's.
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"

namespace {

const char* const kHelpTopics[] = {"1. Introduction",
                                   "2. Rules of the game",
                                   "3. Playing the game",
                                   "4. Insurance",
                                   "5. European / American",
                                   "6. Function keys",
                                   "7. Basic strategy and tips",
                                   "8. Miscellaneous keys"};

}  // namespace

// The widest of the texts in the window's font, as a whole number of twips.
float Blackjack::widestText(const std::vector<std::string>& texts) {
    float widest = 0;
    for (const std::string& t : texts) {
        const float w = ctl.TextWidth(t);
        // Only a width greater than the widest so far is kept, and it is rounded to whole twips.
        if (w > widest) widest = static_cast<float>(plat::CInt(w));
    }
    return widest;
}

void Blackjack::lblMenu_Click() {
    plat::Control& menu = *ctl.lstMenu;
    ctl.FontSize = menu.FontSize();
    // The third entry is Hint during a player's turn and Setup otherwise; doMenu presses F2 or F8
    // to match.
    menu.items = {"  Help",        "  Change voice", flow.mode == PlayerTurn ? "  Hint" : "  Setup",
                  "  Hi-Lo Count", "  New game",     "  Quit"};
    menu.ListIndex = -1;
    const float w = widestText(menu.items);
    menu.Top = 0;
    menu.Left = 0;
    // The list is made 20% wider than its widest item and seven text lines high for its six items.
    menu.Width = w * 1.2f;
    menu.Height = 7 * ctl.TextHeight("Sy");
    menu.ZOrder(0);
    menu.Visible = true;
}

void Blackjack::lstMenu_Click() {
    if (ctl.lstMenu->ListIndex < 0) return;
    // Entries 0 and 1 open a second list, while entries 2 to 5 act at once.
    if (ctl.lstMenu->ListIndex < 2) {
        showMenu();
    } else {
        doMenu();
    }
}

void Blackjack::lstMenu_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == vk::Enter) doMenu();
}

void Blackjack::showMenu() {
    const plat::Control& menu = *ctl.lstMenu;
    plat::Control& list = *ctl.lstMenu2;
    list.items.clear();
    list.ListIndex = -1;
    ctl.FontSize = list.FontSize();
    if (menu.ListIndex == 0) {
        list.items.assign(std::begin(kHelpTopics), std::end(kHelpTopics));
        list.Top = 0;
        list.Height = 9.5f * ctl.TextHeight("Sy");
    } else if (menu.ListIndex == 1) {
        list.items.push_back("Mute");
        const int n = svc.voice->Count();
        for (int i = 0; i < n; ++i) list.items.push_back(svc.voice->GetDescription(i));
        // The voice list starts a tenth of the menu's height down and is sized for n voices plus
        // Mute, as n+2 lines.
        list.Top = menu.Height / 10;
        list.Height = static_cast<float>(n + 2) * ctl.TextHeight("Sy") * 1.2f;
    } else {
        return;
    }
    // It opens 60 to the right of the main list.
    list.Left = menu.Width + 60;
    list.Width = widestText(list.items) * 1.2f;
    list.ZOrder(0);
    list.Visible = true;
    lstMenu2HoldsSubMenu_ = true;
}

void Blackjack::doMenu() {
    // Entries 2 to 5 press F2 or F8, F4, F9 and F12 in turn; entries 0 and 1 only close the lists.
    switch (ctl.lstMenu->ListIndex) {
        case 2:
            Form_KeyDown(flow.mode == PlayerTurn ? vk::F2 : vk::F8, 0);
            break;
        case 3:
            Form_KeyDown(vk::F4, 0);
            break;
        case 4:
            Form_KeyDown(vk::F9, 0);
            break;
        case 5:
            Form_KeyDown(vk::F12, 0);
            break;
        default:
            break;
    }
    ctl.lstMenu->Visible = false;
    ctl.lstMenu2->Visible = false;
}

void Blackjack::lstMenu2_Click() {
    // A click on the hint or the count only closes them.
    if (lstMenu2HoldsSubMenu_) {
        const int m = ctl.lstMenu->ListIndex;
        const int k = ctl.lstMenu2->ListIndex;
        // Help topics 0–7 open help pages 1–8.
        if (m == 0 && k >= 0 && k <= 7) {
            flow.helpPage = k + 1;
            showhelp();
        } else if (m == 1 && k == 0) {
            sayit2("voice set to mute");
            flow.voiceMuted = true;
        } else if (m == 1 && k >= 1 && k <= svc.voice->Count()) {
            flow.voiceMuted = false;
            engine.voiceIndex = k - 1;
            svc.voice->selectVoice(engine.voiceIndex);
            engine.speechQueue = "Voice changed to " + svc.voice->GetDescription(engine.voiceIndex);
        }
    }
    ctl.lstMenu2->Visible = false;
    ctl.lstMenu->Visible = false;
}

void Blackjack::picbox_Click() {
    ctl.lstMenu->Visible = false;
    ctl.lstMenu2->Visible = false;
}

void Blackjack::imgSplash_Click() {
    picbox_Click();
}
