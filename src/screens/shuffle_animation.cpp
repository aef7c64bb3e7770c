/*
 * Plays a shuffle animation with 52 line controls: 26 pairs draw peaked tents between a quarter
 * and three quarters of the screen's width, each 30 twips above the last; after a pause and the
 * ripple sound the pairs flatten one by one, and all lines are hidden at the end. The caller waits
 * about 3 seconds, 500 + 26 × 80 + 500 = 3080 ms.
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "speech/sound_names.h"

void Blackjack::animatedshuffle() {
    const double W = svc.host.screenWidth();
    const double H = svc.host.screenHeight();
    const long xL = plat::CInt(0.25 * W);
    const long xM = plat::CInt(0.5 * W);
    const double xR = W / 2 + static_cast<double>(xL);
    const long y0 = plat::CInt(0.75 * H);
    // The peak rises 0.75 × W/4 above the base, 2250 twips on a screen 12000 wide.
    const long p0 = plat::CInt(static_cast<double>(y0) - 0.75 * (W / 4));

    // A stack of tents, each one a little higher and in front of the one below.
    long base = y0;
    long peak = p0;
    for (int k = 0; k <= 25; ++k) {
        plat::Control& left = ctl.lne(2 * k);
        left.X1 = static_cast<float>(xL);
        left.Y1 = static_cast<float>(base);
        left.X2 = static_cast<float>(xM);
        left.Y2 = static_cast<float>(peak);
        left.ZOrder(0);
        left.Visible = true;
        plat::Control& right = ctl.lne(2 * k + 1);
        right.X1 = static_cast<float>(xM);
        right.Y1 = static_cast<float>(peak);
        right.X2 = static_cast<float>(xR);
        right.Y2 = static_cast<float>(base);
        right.ZOrder(0);
        right.Visible = true;
        base -= 30;
        peak -= 30;
    }
    svc.host.Sleep(500);

    playit2(effect::Ripple);

    // The tents fall flat one after another, from the bottom of the stack up.
    for (int k = 0; k <= 25; ++k) {
        plat::Control& left = ctl.lne(2 * k);
        // Flattened, the left line runs from 0.25W to 0.55W and the right from 0.45W to 0.75W, so
        // the halves overlap in the middle at base height.
        left.X2 = static_cast<float>(left.X1 + 0.3 * W);
        left.Y2 = left.Y1;
        left.Refresh();
        plat::Control& right = ctl.lne(2 * k + 1);
        right.X1 = static_cast<float>(right.X2 - 0.3 * W);
        right.Y1 = right.Y2;
        right.Refresh();
        svc.host.Sleep(80);
    }
    svc.host.Sleep(500);

    // The indices 0 to 51 are the 26 pairs used above, 2k and 2k + 1 for k up to 25.
    for (int i = 0; i <= 51; ++i) ctl.lne(i).Visible = false;
}
