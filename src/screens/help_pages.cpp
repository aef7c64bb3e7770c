#include "flow/blackjack.h"
#include "platform/files/text_encoding.h"
#include "screens/table_area.h"

namespace {

bool screenLaidOutByDisplay(int mode) {
    return mode == Betting || mode == DealFirstCards || mode == OptionsMenu ||
           mode == OpeningScreen;
}

}  // namespace

void Blackjack::showhelp() {
    const int n = flow.helpPage;
    // On a screen wider than 4:3 the page of a 4:3 screen of the same height
    // stands in the middle, as the title screen does, so that its letters keep
    // their proportions and its keys stay in the band the picture keeps for
    // them; the table shows either side.
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const auto W = static_cast<float>(area.width);
    const auto H = static_cast<float>(svc.host.screenHeight());

    if (flow.mode != Help) {
        // What the two shared key pictures showed, for a phase whose screen is
        // not laid out again when help closes.
        for (int i = 0; i <= 1; ++i) {
            const plat::Control& key = ctl.imgKey(i);
            helpKeysBefore_[i] = {key.Picture, key.Left,   key.Top,
                                  key.Width,   key.Height, key.Visible};
        }
    }

    engine.speechQueue = helpText(n);

    // Beside the page the table's own colour, over whatever the phase beneath
    // shows there (the betting keys run to the screen's edges). The control
    // is one that no other screen shows; on a 4:3 or narrower screen the
    // page covers the whole screen, and it stays hidden.
    plat::Control& surround = ctl.shpBar(0);
    if (area.width < svc.host.screenWidth()) {
        const plat::Colour ground = ctl.picbox->BackColor;
        surround.Shape = plat::ShapeRectangle;
        surround.BackStyle = 1;
        surround.BackColor = ground;
        surround.FillStyle = 0;
        surround.FillColor = ground;
        surround.setBorderStyle(0);
        surround.DrawMode = plat::drawmode::CopyPen;
        surround.Left = 0;
        surround.Top = 0;
        surround.Width = ctl.picbox->Width;
        surround.Height = ctl.picbox->Height;
        surround.ZOrder(0);
        surround.Visible = true;
    }

    plat::Control& page = *ctl.imgHelp;
    page.LoadPicture(engine.tempFolder + "help" + std::to_string(n) + ".gif");
    page.Height = ctl.picbox->Height;
    page.Width = W;
    page.Top = 0;
    page.Left = static_cast<float>(area.left);
    page.setBorderStyle(0);
    page.ZOrder(0);
    page.Visible = true;

    // Both key pictures get the height of their 3 to 1 box, whatever screen
    // used them last, so that they always stand 600 twips above the bottom.
    plat::Control& next = ctl.imgKey(keypic::Left);
    next.LoadPicture(engine.tempFolder + "fNP-0.gif");
    next.Width = W * 0.22f;
    next.Height = next.Width / 3;
    next.Top = H - next.Height - 600;
    next.Left = static_cast<float>(area.left) + 600;
    next.Visible = true;
    next.ZOrder(0);

    plat::Control& leave = ctl.imgKey(keypic::Right);
    leave.LoadPicture(engine.tempFolder + "fEH-0.gif");
    leave.Width = W * 0.22f;
    leave.Height = leave.Width / 3;
    leave.Top = H - leave.Height - 600;
    leave.Left = static_cast<float>(area.right()) - leave.Width - 600;
    leave.Visible = true;
    leave.ZOrder(0);

    ctl.lblMenu->ZOrder(0);

    flow.helpPage += 1;
    if (flow.helpPage > 8) flow.helpPage = 1;

    if (flow.mode != Help) {
        // Help over the options menu or the new-game dialog must not take the
        // overlay's own way back to the phase beneath it.
        flow.helpOverOverlay = flow.mode == OptionsMenu || flow.mode == NewGameDialog;
        if (flow.helpOverOverlay) flow.overlayReturnMode = flow.previousMode;
        flow.previousMode = flow.mode;
        flow.mode = Help;
    }
}

void Blackjack::restoreHelpKeys() {
    // The table beside the page goes with the page.
    ctl.shpBar(0).Visible = false;
    if (screenLaidOutByDisplay(flow.mode)) return;
    for (int i = 0; i <= 1; ++i) {
        plat::Control& key = ctl.imgKey(i);
        const HelpKeySnapshot& before = helpKeysBefore_[i];
        key.Picture = before.picture;
        key.Left = before.left;
        key.Top = before.top;
        key.Width = before.width;
        key.Height = before.height;
        key.Visible = before.visible;
    }
}

std::string Blackjack::helpText(int page) const {
    std::optional<std::string> bytes =
        svc.resources.LoadResData("TEXT", "help" + std::to_string(page));
    return bytes ? plat::fromWindows1252(*bytes) : std::string();
}
