/*
 * Lays out the title screen: the splash picture, then a frame standing on the bottom of the screen
 * near the table area's right edge, with key pictures 0 to 3 stacked inside it. When a previous
 * game can be resumed, a larger Enter key is added near the bottom. Every size comes from the
 * table area's width, so a wide screen gets the layout of a 4:3 screen of the same height.
 * flow.lastPrompt is set to match the keys that are shown.
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/table_area.h"

void Blackjack::openingscreen() {
    // On a screen wider than 4:3 the title screen of a 4:3 screen of the same
    // height stands in the middle, as the table does: the keys keep their size
    // and stay on the picture.
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const double W = static_cast<double>(area.width);
    const double H = svc.host.screenHeight();

    showSplash();

    // All five key pictures are hidden before they are reloaded and resized; only those placed
    // below are shown again.
    for (int i = 0; i <= 4; ++i) ctl.imgKey(i).Visible = false;

    // Each key is 22 percent of the table width and a third as tall: a table 12000 twips wide
    // gives keys 2640 by 880.
    const long k = plat::CInt(0.22 * W);
    static const char* const kPictures[] = {"f1-0.gif", "f8-0.gif", "f9-0.gif", "f12-0.gif",
                                            "f0-0.gif"};
    for (int i = 0; i <= 4; ++i) ctl.imgKey(i).LoadPicture(engine.tempFolder + kPictures[i]);
    for (int i = 0; i <= 4; ++i) {
        plat::Control& key = ctl.imgKey(i);
        key.Width = static_cast<float>(k);
        key.Height = key.Width / 3;
    }

    // The frame is four key heights plus 900 tall (h 880 gives 4420) and k + 300 wide, with its
    // left at right - k - 600, so its right edge ends 300 twips inside the table's right edge.
    const float h = ctl.imgKey(keypic::Left).Height;
    const long f = plat::CInt(4.0 * h + 900);
    plat::Control& frame = *ctl.shpOff;
    frame.Width = static_cast<float>(k + 300);
    frame.Height = static_cast<float>(f);
    frame.Top = static_cast<float>(H - static_cast<double>(f));
    frame.Left = static_cast<float>(static_cast<double>(area.right() - k) - 600);
    frame.ZOrder(0);
    frame.Visible = true;

    // The first key starts 225 below the frame's top and each next one h + 150 lower, all 150 in
    // from the frame's left, which leaves 225 under the last key as well.
    long y = plat::CInt(frame.Top + 225.0);
    for (int i = 0; i <= 3; ++i) {
        plat::Control& key = ctl.imgKey(i);
        key.Left = frame.Left + 150;
        key.Top = static_cast<float>(y);
        y = plat::CInt(static_cast<double>(y) + h + 150);
        key.ZOrder(0);
        key.Visible = true;
    }

    flow.lastPrompt = "Press function key F 9 to start a new game, or function key F 1 for help.";

    // The Enter key is 1.2 times the size of the keypic::Down key, sits 40 percent of the table
    // width in from the table's left, and rests on the bottom of the screen.
    if (flow.canResume) {
        plat::Control& enter = ctl.imgKey(keypic::Enter);
        const plat::Control& exitKey = ctl.imgKey(keypic::Down);
        enter.Width = static_cast<float>(1.2 * exitKey.Width);
        enter.Height = static_cast<float>(1.2 * exitKey.Height);
        enter.Left = static_cast<float>(static_cast<double>(area.left) + 0.4 * W);
        enter.Top = static_cast<float>(H - enter.Height);
        enter.ZOrder(0);
        enter.Visible = true;
        flow.lastPrompt =
            "Press the enter key to resume the previous game, of function key F9 to start a new "
            "one. ";
    }
}
