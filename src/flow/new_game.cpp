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
    tick.Left = label.Left + (label.Width - tick.Width) / 2;
    tick.Top = label.Top + (label.Height - tick.Height) / 2;
    tick.ZOrder(0);
    tick.Visible = true;
}

void Blackjack::newgame() {
    const int mode = flow.mode;
    if (mode <= OptionsMenu || (mode >= DealFirstCards && mode <= DealerTurn)) return;
    if (mode > BetweenRounds) {
        engine.speakSyncNext = 0;
        sayit(
            "Are you sure you want to start a new game? Press the enter key to confirm or the "
            "escape key to cancel.");
        if (!svc.confirm.ask("Start a new game. Are you sure?")) {
            sayit("cancelled");
            return;
        }
    }

    const double W = svc.host.screenWidth();
    const double H = svc.host.screenHeight();
    const long row = plat::CInt((H - 600) / 8);
    const plat::Control& font = ctl.lblOptMenu(1);
    const long col = plat::CInt(
        1.2 * ctl.Controls.measurer()
                  .measure(" Sound effects ", font.FontName(), font.FontSize(), font.FontBold())
                  .width +
        600);
    const float side = 1.5f * ctl.lblOptMenu(1).Height;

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
    multi.Left = static_cast<float>(col + 1200) + one.Width;

    const auto keyTop = static_cast<float>(600 + 7 * row);
    plat::Control& leftKey = ctl.imgKey(0);
    leftKey.LoadPicture(engine.tempFolder + "cl-0.gif");
    leftKey.Top = keyTop;
    leftKey.Left = 300;
    plat::Control& rightKey = ctl.imgKey(1);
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

    plat::Control& enterKey = ctl.imgKey(4);
    enterKey.LoadPicture(engine.tempFolder + "en-0.gif");
    enterKey.Top = keyTop;
    enterKey.Left = go.Left - side - 300;

    for (plat::Control* key : {&leftKey, &rightKey, &enterKey}) {
        key->Width = side;
        key->Height = side;
    }
    for (int i = 0; i <= 5; ++i) {
        ctl.lblOptMenu(i).ZOrder(0);
        ctl.lblOptMenu(i).Visible = true;
    }
    for (plat::Control* key : {&leftKey, &rightKey, &enterKey}) {
        key->ZOrder(0);
        key->Visible = true;
    }

    flow.seatBeforeOverlay = table.selection;
    table.selection = table.playerMode == SinglePlayer ? 0 : 1;
    centreTick(ctl.imgTick(0), ctl.lblOptMenu(2 + table.selection));

    engine.speechQueue =
        std::string(
            "Use the arrow keys to choose the number of players, then press enter to begin, "
            "currently set to ") +
        (table.playerMode == SinglePlayer ? "single " : "multi-") + "player game";
    table.european = flow.menuOption[1][2] != 1;
    flow.previousMode = mode;
    flow.mode = NewGameDialog;
    flow.lastPrompt = engine.speechQueue;
}

BlockResult Blackjack::newGameDialogKeys() {
    if (KeyCode > 0) {
        ctl.imgKey(0).LoadPicture(engine.tempFolder + "cl-0.gif");
        ctl.imgKey(1).LoadPicture(engine.tempFolder + "cr-0.gif");
    }
    switch (KeyCode) {
        case vk::Left:
        case vk::Up:
        case vk::Right:
        case vk::Down:
            table.selection = table.selection + 1 == 1 ? 1 : 0;
            centreTick(ctl.imgTick(0), ctl.lblOptMenu(2 + table.selection));
            engine.speechQueue =
                table.selection == 0 ? "Single player game " : "Multi player game ";
            flow.lastPrompt = engine.speechQueue;
            return BlockResult::Continue;
        case vk::Enter:
            table.playerMode = table.selection == 0 ? SinglePlayer : MultiPlayer;
            flow.preferences[5] = table.playerMode;
            for (int i = 1; i <= 4; ++i) {
                table.chips[static_cast<size_t>(i)] = 100;
                table.bet[static_cast<size_t>(i)] = 0;
            }
            table.bet[1] = 10;
            table.shoePosition = kShoeSize;
            flow.canResume = false;
            newround();
            return BlockResult::ToPump;
        case vk::Space:
            engine.speechQueue = flow.lastPrompt;
            return BlockResult::ToPump;
        case vk::Escape:
            ctl.lblSetup->Visible = false;
            for (int i = 0; i <= 19; ++i) ctl.lblOptMenu(i).Visible = false;
            for (int i = 0; i <= 4; ++i) ctl.imgTick(i).Visible = false;
            ctl.shpSel->Visible = false;
            flow.mode = flow.previousMode;
            display();
            returnToSeat();
            engine.speechQueue = "cancelled \t" + flow.lastPrompt;
            if (flow.mode == OpeningScreen) {
                openingscreen();
                engine.speechQueue = flow.lastPrompt;
            }
            return BlockResult::Continue;
        default:
            return BlockResult::Continue;
    }
}
