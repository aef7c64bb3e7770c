/*
 * Builds every control of the blackjack form with its design position, size, colours and fonts, in
 * the design's order. Every control goes into one collection; named pointers and control arrays
 * give the screens their handles. `made` first gives each control the defaults of its kind, and
 * the design values set after it override them. For each control array only the designed members,
 * chosen by index, are set up here. Text is measured in the window's own font, not in any
 * control's font.
 */
#include "screens/form_controls.h"

using plat::Control;
using plat::ControlKind;
using plat::rgb;
using plat::systemColour;

namespace {

constexpr plat::Colour kBlack = 0;
constexpr plat::Colour kWhite = rgb(255, 255, 255);
constexpr plat::Colour kYellow = rgb(255, 255, 0);
// System colours stay marked as such; revcolor turns them into RGB values only when colours are
// inverted.
constexpr plat::Colour kWindowBackground = systemColour(5);
constexpr plat::Colour kWindowText = systemColour(8);
constexpr plat::Colour kButtonText = systemColour(18);

// Every placed control gets its geometry and visibility from this one call.
void place(Control& c, float left, float top, float width, float height, bool visible) {
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    c.Visible = visible;
}

// The look a control of each kind has when the design does not say otherwise.
void kindDefaults(Control& c) {
    // Only shapes, lines and list boxes get defaults here; other kinds keep the collection's own.
    switch (c.kind()) {
        case ControlKind::Shape:
            c.setBorderStyle(1);
            c.BackColor = kWindowBackground;
            c.BackStyle = 0;
            c.BorderColor = kWindowText;
            c.FillStyle = 1;
            c.FillColor = kBlack;
            c.DrawMode = plat::drawmode::CopyPen;
            break;
        case ControlKind::Line:
            c.setBorderStyle(1);
            c.BorderColor = kWindowText;
            c.BorderWidth = 1;
            break;
        case ControlKind::ListBox:
            c.BackColor = kWindowBackground;
            c.ForeColor = kWindowText;
            break;
        default:
            break;
    }
}

// It is called before place and the design values, so those override the kind defaults.
Control& made(Control& c) {
    kindDefaults(c);
    return c;
}

// Labels set in Arial 18 bold, as most of the table's captions are.
void arial18(Control& c) {
    c.setFontName("Arial");
    c.setFontSize(18);
    c.setFontBold(true);
}

// The bordered, centred caption boxes of the table: bets, chips, the banner.
void boxedLabel(Control& c, plat::Colour ground, plat::Colour text) {
    arial18(c);
    c.BackColor = ground;
    c.ForeColor = text;
    c.setBorderStyle(1);
    c.Alignment = 2;
}

void seatBox(Control& c, float left, float top) {
    place(c, left, top, 495, 495, false);
    c.BorderWidth = 3;
    c.FillStyle = 0;
    c.FillColor = kBlack;
}

void insuranceMarker(Control& c, float left, float top) {
    place(c, left, top, 375, 375, false);
    c.Shape = plat::ShapeCircle;
    c.FillStyle = 0;
    c.FillColor = rgb(0x80, 0xFF, 0x80);
}

}  // namespace

// Controls is declared before every control array in the struct, so it exists by the time the
// arrays bind to it by name.
FormControls::FormControls(const plat::TextMeasurer& measurer, const plat::ResourceStore& resources)
    : Controls(measurer),
      imgKey(Controls, "imgKey"),
      lne(Controls, "lne"),
      lblOptMenu(Controls, "lblOptMenu"),
      imgTick(Controls, "imgTick"),
      imgPlayer(Controls, "imgPlayer"),
      imgResult(Controls, "imgResult"),
      shpInsurance(Controls, "shpInsurance"),
      lblTotal(Controls, "lblTotal"),
      shpArea(Controls, "shpArea"),
      lblPlayer(Controls, "lblPlayer"),
      imgOption(Controls, "imgOption"),
      lblAmt(Controls, "lblAmt"),
      lblBet(Controls, "lblBet"),
      imgCard(Controls, "imgCard"),
      lblBar(Controls, "lblBar"),
      shpBar(Controls, "shpBar") {
    // The surface and the timer are not drawn as controls, but they take part
    // in the walks over all controls.
    picbox = &Controls.add(ControlKind::PictureBox, "picbox");
    // The surface, 9495 by 6495, fits inside the window's 9855 by 6840.
    place(*picbox, 0, 0, 9495, 6495, true);
    picbox->BackColor = rgb(0, 64, 0);
    picbox->ForeColor = kWindowText;
    Engine = &Controls.add(ControlKind::Timer, "Engine");
    Engine->Interval = 100;

    // The rest in design order; the first of them is drawn on top.
    lstMenu2 = &made(Controls.add(ControlKind::ListBox, "lstMenu2"));
    place(*lstMenu2, 6600, 240, 1095, 300, false);
    lstMenu = &made(Controls.add(ControlKind::ListBox, "lstMenu"));
    place(*lstMenu, 5280, 240, 1095, 300, false);

    imgScore = &made(Controls.add(ControlKind::Image, "imgScore"));
    place(*imgScore, 240, 3840, 615, 615, false);
    place(made(imgKey.design(ControlKind::Image, 0)), 1440, 1440, 615, 615, false);

    Control& line = made(lne.design(ControlKind::Line, 0));
    // The line is horizontal, with equal Y values, and is set by its end points instead of by
    // place.
    line.X1 = 2400;
    line.Y1 = 3600;
    line.X2 = 4560;
    line.Y2 = 3600;
    line.Visible = false;
    line.BorderWidth = 5;

    lblSetup = &made(Controls.add(ControlKind::Label, "lblSetup"));
    place(*lblSetup, 7800, 3600, 375, 375, false);
    lblSetup->BackColor = kBlack;

    Control& title = made(lblOptMenu.design(ControlKind::Label, 0));
    place(title, 5520, 3600, 2025, 435, false);
    arial18(title);
    title.BackColor = kYellow;
    title.ForeColor = kBlack;
    title.Alignment = 2;
    // The title sizes itself to its caption; bettingScreen centres it using the Width that
    // results.
    title.setAutoSize(true);

    Control& tick = made(imgTick.design(ControlKind::Image, 0));
    place(tick, 1200, 3840, 735, 735, false);
    tick.LoadPicture(resources.embeddedPicture("images", "tick"));
    place(made(imgPlayer.design(ControlKind::Image, 0)), 240, 4680, 615, 615, false);
    place(made(imgResult.design(ControlKind::Image, 0)), 1440, 2160, 615, 615, false);

    // Index 4 is a black circle kept apart from the four seat markers, 0 to 3, made below.
    Control& blackMarker = made(shpInsurance.design(ControlKind::Shape, 4));
    place(blackMarker, 3720, 960, 615, 735, false);
    blackMarker.Shape = plat::ShapeCircle;
    blackMarker.FillStyle = 0;
    blackMarker.FillColor = kBlack;

    Control& total = made(lblTotal.design(ControlKind::Label, 0));
    place(total, 5160, 840, 1935, 1815, false);
    total.setFontName("Arial");
    total.setFontSize(36);
    total.setFontBold(true);
    total.ForeColor = kBlack;
    total.BackStyle = 0;
    total.Alignment = 2;

    // The seat boxes are designed from index 3 down to 0; bettingScreen and highlighthand move
    // them later.
    seatBox(made(shpArea.design(ControlKind::Shape, 3)), 4320, 2640);
    seatBox(made(shpArea.design(ControlKind::Shape, 2)), 3720, 2640);
    seatBox(made(shpArea.design(ControlKind::Shape, 1)), 4320, 1920);
    seatBox(made(shpArea.design(ControlKind::Shape, 0)), 3720, 1920);
    insuranceMarker(made(shpInsurance.design(ControlKind::Shape, 3)), 4320, 2880);
    insuranceMarker(made(shpInsurance.design(ControlKind::Shape, 2)), 3720, 2880);
    insuranceMarker(made(shpInsurance.design(ControlKind::Shape, 1)), 4320, 2160);
    insuranceMarker(made(shpInsurance.design(ControlKind::Shape, 0)), 3720, 2160);

    lblInsurance = &made(Controls.add(ControlKind::Label, "lblInsurance"));
    place(*lblInsurance, 4920, 3000, 4155, 495, false);
    lblInsurance->setCaption("  Insurance pays 2 to 1  ");
    boxedLabel(*lblInsurance, rgb(255, 0, 0), kWindowText);

    Control& player = made(lblPlayer.design(ControlKind::Label, 0));
    // The seat caption is visible at design, unlike most controls here.
    place(player, 5280, 1920, 1935, 495, true);
    arial18(player);
    player.ForeColor = kBlack;
    player.BackStyle = 0;
    player.Alignment = 2;

    place(made(imgOption.design(ControlKind::Image, 0)), 240, 3000, 1455, 615, false);

    Control& amount = made(lblAmt.design(ControlKind::Label, 0));
    place(amount, 7440, 960, 1335, 495, false);
    boxedLabel(amount, rgb(0, 255, 255), kButtonText);

    imgHelp = &made(Controls.add(ControlKind::Image, "imgHelp"));
    place(*imgHelp, 1320, 600, 855, 615, false);

    Control& betLabel = made(lblBet.design(ControlKind::Label, 0));
    place(betLabel, 7440, 1800, 1335, 495, false);
    boxedLabel(betLabel, rgb(255, 128, 128), kButtonText);
    // AutoSize is set after the font and border, so the bet label sizes to its boxed caption.
    betLabel.setAutoSize(true);

    lblMenu = &made(Controls.add(ControlKind::Label, "lblMenu"));
    place(*lblMenu, 8760, 480, 255, 255, false);
    lblMenu->setCaption("?");
    lblMenu->BackColor = kBlack;
    lblMenu->ForeColor = kWhite;
    lblMenu->Alignment = 2;

    imgSplash = &made(Controls.add(ControlKind::Image, "imgSplash"));
    place(*imgSplash, 240, 600, 735, 600, false);
    imgSplash->LoadPicture(resources.embeddedPicture("design", "splash"));

    shpSel = &made(Controls.add(ControlKind::Shape, "shpSel"));
    place(*shpSel, 2400, 960, 1215, 1575, false);
    shpSel->setBorderStyle(0);
    shpSel->BackColor = kYellow;
    shpSel->BorderColor = kYellow;
    shpSel->FillStyle = 0;
    shpSel->FillColor = rgb(255, 255, 0xC0);
    // shpSel starts with the Blackness draw mode; highlighthand switches it to CopyPen before
    // showing it as the band.
    shpSel->DrawMode = plat::drawmode::Blackness;

    shpOff = &made(Controls.add(ControlKind::Shape, "shpOff"));
    // shpOff is visible from the start.
    place(*shpOff, 2400, 2640, 855, 615, true);
    shpOff->FillStyle = 0;
    shpOff->FillColor = kBlack;

    Control& card = made(imgCard.design(ControlKind::Image, 0));
    place(card, 240, 1440, 1095, 1335, false);
    card.setBorderStyle(1);

    // Further controls that no screen shows; they only take part in the walks.
    place(made(lblBar.design(ControlKind::Label, 0)), 0, 0, 0, 0, false);
    place(made(shpBar.design(ControlKind::Shape, 0)), 0, 0, 0, 0, false);
    lblCol = &made(Controls.add(ControlKind::Label, "lblCol"));
    place(*lblCol, 0, 0, 0, 0, false);
}

float FormControls::TextWidth(const std::string& text) const {
    // The window's FontName, FontSize and FontBold are used here, so callers set FontSize first.
    // showAdvicePopup, for one, copies the list's size into it.
    return Controls.measurer().measure(text, FontName, FontSize, FontBold).width;
}

float FormControls::TextHeight(const std::string& text) const {
    return Controls.measurer().measure(text, FontName, FontSize, FontBold).height;
}
