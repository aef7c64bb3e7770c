/*
 * Opens and lays out the options menu. optionsmenu switches to OptionsMenu only from the opening
 * screen, between rounds or during betting, first recording the mode, the seat selection and the
 * deck count, then clears and redraws through display. optionsPage draws on the shared setup panel
 * a title, four rows of a name and value boxes (version, decks one to six, animation, sound
 * effects), the key strip and a tick on each chosen value. Labels keep fixed indices: 0 the title,
 * 1 to 16 the rows, 17 to 19 the key captions.
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"

namespace {

constexpr plat::Colour kWhite = plat::rgb(255, 255, 255);
constexpr plat::Colour kYellow = plat::rgb(255, 255, 0);

void nameStyle(plat::Control& label) {
    label.Alignment = 1;
    label.BackStyle = 0;
    label.setBorderStyle(0);
    label.ForeColor = kWhite;
}

void valueStyle(plat::Control& label) {
    label.BackStyle = 1;
    label.setBorderStyle(1);
    label.ForeColor = 0;
}

}  // namespace

void Blackjack::optionsmenu() {
    // Any other mode leaves the screen unchanged, so pressing for the menu in mid-hand does
    // nothing.
    if (flow.mode != OpeningScreen && flow.mode != BetweenRounds && flow.mode != Betting) return;
    ctl.imgKey(keypic::Right).LoadPicture(engine.tempFolder + "f8-0.gif");
    flow.menuDeckCount = table.deckCount;
    // The mode is switched before clear and display run, so the redraw already sees OptionsMenu.
    flow.previousMode = flow.mode;
    flow.seatBeforeOverlay = table.selection;
    flow.mode = OptionsMenu;
    clear();
    display();
    // The old selection is already kept in seatBeforeOverlay, so it can be cleared here.
    table.selection = -1;
    flow.menuRow = -1;
    engine.speechQueue =
        "Options Menu. Use the up and down arrow keys to select the category, and the left and "
        "right arrow keys to change the value. Press the enter key to save the settings and "
        "continue, or the escape key to cancel any changes.";
}

// The black panel of the options page and the new-game dialog: the whole
// table but a margin of 300 twips at the top and the sides.
void Blackjack::showSetupPanel() {
    plat::Control& panel = *ctl.lblSetup;
    panel.Top = 300;
    panel.Left = 300;
    panel.Width = static_cast<float>(svc.host.screenWidth() - 600);
    panel.Height = ctl.picbox->Height;
    panel.ZOrder(0);
    panel.Visible = true;
    // The menu label, grown with the screen, reaches over the panel's margin.
    ctl.lblMenu->ZOrder(0);
}

void Blackjack::optionsPage() {
    const double W = svc.host.screenWidth();
    const double H = svc.host.screenHeight();
    for (int i = 0; i <= 4; ++i) ctl.imgKey(i).Visible = false;

    showSetupPanel();

    const long r = plat::CInt((H - 600) / 8);
    const plat::Control& names = ctl.lblOptMenu(1);
    // The form's font is set to label 1's so TextWidth measures the longest name in the font the
    // names use. A text width of 2000 gives c = 3000: names end at 2400 and values start at 3300.
    ctl.FontName = names.FontName();
    ctl.FontSize = names.FontSize();
    ctl.FontBold = names.FontBold();
    const long c = plat::CInt(1.2 * ctl.TextWidth(" Sound effects ") + 600);
    auto label = [&](int i) -> plat::Control& { return ctl.lblOptMenu(i); };
    auto rowTop = [&](int k) { return static_cast<float>(k * r + 600); };

    plat::Control& title = label(0);
    // The title uses twice the name font and is centred from its width after the caption is set.
    title.setFontSize(2 * label(1).FontSize());
    title.setCaption("Options Menu");
    title.Top = 600;
    title.Left = static_cast<float>((W - title.Width) / 2);
    title.BackStyle = 0;
    title.ForeColor = kYellow;

    auto name = [&](int i, const char* caption, int row) {
        plat::Control& l = label(i);
        l.setCaption(caption);
        l.Top = rowTop(row);
        // Width is read after the caption is set, so each name's right edge lands 600 left of c.
        l.Left = static_cast<float>(c) - l.Width - 600;
        nameStyle(l);
    };

    name(1, "Version: ", 2);
    label(2).setCaption(" European ");
    label(3).setCaption(" American ");
    for (int i : {2, 3}) {
        label(i).Top = rowTop(2);
        valueStyle(label(i));
    }
    label(2).Left = static_cast<float>(c + 300);
    label(3).Left = static_cast<float>(c + 1200) + label(2).Width;

    name(4, "Decks: ", 3);
    const long u = plat::CInt(W / 2);
    // The six deck boxes are spread over half the screen: with W = 12000, u = 6000 and d = 900, so
    // boxes start at c + 300, c + 1200 and so on up to c + 4800.
    const long d = plat::CInt(static_cast<double>(u - 600) / 6.0);
    for (int i = 5; i <= 10; ++i) {
        plat::Control& deck = label(i);
        deck.setCaption(" " + std::to_string(i - 4) + " ");
        deck.Top = rowTop(3);
        deck.Left = static_cast<float>(c + d * (i - 5) + 300);
        valueStyle(deck);
    }

    const struct {
        int name;
        const char* caption;
        int row;
    } switches[] = {{11, "Animation: ", 4}, {14, "Sound Effects: ", 5}};
    for (const auto& s : switches) {
        name(s.name, s.caption, s.row);
        plat::Control& on = label(s.name + 1);
        plat::Control& off = label(s.name + 2);
        on.setCaption(" On ");
        on.Top = rowTop(s.row);
        on.Left = static_cast<float>(c + 300);
        off.setCaption(" Off ");
        off.Top = rowTop(s.row);
        off.Left = static_cast<float>(c + 1200) + on.Width;
    }

    optionsKeyStrip(r);

    for (int i = 0; i <= 3; ++i) {
        // Row i + 1's two menuOption entries add up to the label index of its chosen value; an
        // index with no such label leaves tick i as it is.
        const int v = flow.menuOption[i + 1][1] + flow.menuOption[i + 1][2];
        if (!ctl.lblOptMenu.exists(v)) continue;
        centreTick(ctl.imgTick(i), label(v));
    }
}

// The options page's key strip: one row in the page's last grid row.
void Blackjack::optionsKeyStrip(long rowHeight) {
    const double W = svc.host.screenWidth();
    // The strip sits in grid row 7, the same row as the new-game dialog's keys.
    const auto y = static_cast<float>(7 * rowHeight + 600);
    static const char* const kCaptions[] = {"Select", "Change", "Continue"};
    legendPicturesAndCaptions(17, kCaptions);
    for (int i = 0; i <= 4; ++i) ctl.imgKey(i).Top = y;
    for (int i = 17; i <= 19; ++i) ctl.lblOptMenu(i).Top = y + 150;
    plat::Control& up = ctl.imgKey(keypic::Up);
    plat::Control& down = ctl.imgKey(keypic::Down);
    plat::Control& left = ctl.imgKey(keypic::Left);
    plat::Control& right = ctl.imgKey(keypic::Right);
    plat::Control& enter = ctl.imgKey(keypic::Enter);
    up.Left = 300;
    down.Left = 300 + up.Width;
    ctl.lblOptMenu(17).Left = down.Left + down.Width;
    // Up and down touch, then caption 17, then a 600 gap before the touching left and right keys
    // and caption 18; caption 19 ends 450 from the right edge with Enter touching its left.
    left.Left = ctl.lblOptMenu(17).Left + ctl.lblOptMenu(17).Width + 600;
    right.Left = left.Left + left.Width;
    ctl.lblOptMenu(18).Left = right.Left + right.Width;
    ctl.lblOptMenu(19).Left = static_cast<float>(W - ctl.lblOptMenu(19).Width - 450);
    enter.Left = ctl.lblOptMenu(19).Left - enter.Width;
    showLegend(0, 19);
}
