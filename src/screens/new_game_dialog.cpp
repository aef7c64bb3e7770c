/*
 * Draws the new-game dialog on the black setup panel: a white title, a Players row with One and
 * Multi value boxes, and a bottom strip with the left, right and Enter keys and yellow captions.
 * caption and valueBox style a label either as a plain caption or as a bordered box with black
 * text, and centreTick places a tick over whichever box is chosen. The layout uses the same grid
 * as the options page, rows of (H - 600) / 8 starting 600 twips down and a column edge measured
 * from " Sound effects ", so the two screens line up.
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"

namespace {

constexpr plat::Colour kWhite = plat::rgb(255, 255, 255);
constexpr plat::Colour kYellow = plat::rgb(255, 255, 0);

void caption(plat::Control& label, const char* text, plat::Colour colour) {
    label.setCaption(text);
    label.BackStyle = 0;
    label.setBorderStyle(0);
    label.ForeColor = colour;
}

void valueBox(plat::Control& label, const char* text) {
    label.setCaption(text);
    label.setBorderStyle(1);
    label.BackStyle = 1;
    label.ForeColor = 0;
}

}  // namespace

// The tick of the dialog on its chosen value, centred both ways.
void Blackjack::centreTick(plat::Control& tick, const plat::Control& label) {
    // A label 1200 wide at Left 3000 with a tick 400 wide puts the tick at 3400.
    tick.Left = label.Left + (label.Width - tick.Width) / 2;
    tick.Top = label.Top + (label.Height - tick.Height) / 2;
    tick.ZOrder(0);
    tick.Visible = true;
}

// The dialog over the table: its title, the two values, and the keys that
// choose and go on.
void Blackjack::showNewGameDialog() {
    const double W = svc.host.screenWidth();
    const double H = svc.host.screenHeight();
    // With H = 9000 a row is 1050, so the Players row is at 2700 and the key strip at 7950, the
    // same rows the options page uses.
    const long row = plat::CInt((H - 600) / 8);
    const plat::Control& font = ctl.lblOptMenu(1);
    // Names are right-aligned to end 600 left of this edge and the value boxes start 300 right of
    // it.
    const long col = plat::CInt(
        1.2 * ctl.Controls.measurer()
                  .measure(" Sound effects ", font.FontName(), font.FontSize(), font.FontBold())
                  .width +
        600);
    // Taken before label 1 is recaptioned below, so the key size follows the height that label
    // already had.
    const float side = 1.5f * ctl.lblOptMenu(1).Height;

    // All five keys are hidden but only left, right and Enter are shown again, so up and down stay
    // off this dialog.
    for (int i = 0; i <= 4; ++i) ctl.imgKey(i).Visible = false;

    showSetupPanel();

    plat::Control& title = ctl.lblOptMenu(0);
    caption(title, "New Game", kWhite);
    title.Top = 600;
    title.Left = static_cast<float>((W - title.Width) / 2);

    const auto rowTop = static_cast<float>(600 + 2 * row);
    plat::Control& players = ctl.lblOptMenu(1);
    caption(players, "Players: ", kWhite);
    players.Alignment = 1;
    players.Top = rowTop;
    players.Left = static_cast<float>(col) - players.Width - 600;

    plat::Control& one = ctl.lblOptMenu(2);
    valueBox(one, " One ");
    one.Top = rowTop;
    one.Left = static_cast<float>(col + 300);
    plat::Control& multi = ctl.lblOptMenu(3);
    valueBox(multi, " Multi ");
    multi.Top = rowTop;
    // Multi starts 900 past the right edge of One, since One ends at col + 300 + its width.
    multi.Left = static_cast<float>(col + 1200) + one.Width;

    const auto keyTop = static_cast<float>(600 + 7 * row);
    plat::Control& leftKey = ctl.imgKey(keypic::Left);
    leftKey.LoadPicture(engine.tempFolder + "cl-0.gif");
    leftKey.Top = keyTop;
    leftKey.Left = 300;
    plat::Control& rightKey = ctl.imgKey(keypic::Right);
    rightKey.LoadPicture(engine.tempFolder + "cr-0.gif");
    rightKey.Top = keyTop;
    rightKey.Left = side + 450;

    plat::Control& select = ctl.lblOptMenu(4);
    caption(select, "Select", kYellow);
    select.Top = keyTop + 150;
    select.Left = 2 * side + 600;
    plat::Control& go = ctl.lblOptMenu(5);
    caption(go, "Continue", kYellow);
    go.Top = keyTop + 150;
    go.Left = static_cast<float>(W - go.Width - 450);

    plat::Control& enterKey = ctl.imgKey(keypic::Enter);
    enterKey.LoadPicture(engine.tempFolder + "en-0.gif");
    enterKey.Top = keyTop;
    enterKey.Left = go.Left - side - 300;

    // The keys are sized after placement; their positions were computed from side, so they match
    // once sized.
    for (plat::Control* key : {&leftKey, &rightKey, &enterKey}) {
        key->Width = side;
        key->Height = side;
    }
    // Labels 0 to 5 are the title, the Players row and its two boxes, and the two key captions.
    for (int i = 0; i <= 5; ++i) {
        ctl.lblOptMenu(i).ZOrder(0);
        ctl.lblOptMenu(i).Visible = true;
    }
    for (plat::Control* key : {&leftKey, &rightKey, &enterKey}) {
        key->ZOrder(0);
        key->Visible = true;
    }
}
