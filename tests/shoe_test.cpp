/*
 * Checks the shuffle animation through the harness's fake host: the total time slept, the sound
 * played, and where the card lines forming the tents stand before and after they fall on a 1024 x
 * 768 screen.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "table/shoe.h"

namespace {

class ShuffleTest : public GameTest {};

TEST_F(ShuffleTest, TheAnimationRunsItsCourseAndLeavesNoLineShown) {
    game().flow.preferences[2] = 1;  // animation off changes nothing
    const long sleptBefore = h->host.slept;
    game().shuffle();
    // 3080 is the total sleep of the whole animation, so setting preference 2 skips none of it.
    EXPECT_EQ(h->host.slept - sleptBefore, 3080);
    for (int i = 0; i <= 51; ++i) EXPECT_FALSE(game().ctl.lne(i).Visible) << i;
    ASSERT_FALSE(h->sound.played.empty());
    EXPECT_EQ(h->sound.played.back(),
              std::make_pair(game().engine.tempFolder + "ripple.wav", false));
}

TEST(ShuffleAnimation, TentsOnA1024By768Screen) {
    harness::Options o;
    o.screenWidth = 1024;
    o.screenHeight = 768;
    harness::Harness h(o);
    h.start();
    Blackjack& g = *h.form;
    // The tents as they stand, at the first pause, before they fall.
    bool looked = false;
    // The hook fires on every pause, but only the first pause is checked, while the tents still
    // stand.
    h.host.onSleep = [&](int) {
        if (looked) return;
        looked = true;
        const plat::Control& l = g.ctl.lne(0);
        EXPECT_FLOAT_EQ(l.X1, 3840);
        EXPECT_FLOAT_EQ(l.Y1, 8640);
        EXPECT_FLOAT_EQ(l.X2, 7680);
        EXPECT_FLOAT_EQ(l.Y2, 5760);
        EXPECT_FLOAT_EQ(g.ctl.lne(1).X2, 11520);
        EXPECT_FLOAT_EQ(g.ctl.lne(51).Y2, 7890) << "the top tent's base";
        EXPECT_FLOAT_EQ(g.ctl.lne(51).Y1, 5010) << "the top tent's peak";
        EXPECT_TRUE(g.ctl.lne(51).Visible);
    };
    g.animatedshuffle();
    EXPECT_TRUE(looked);
    const plat::Control& left = g.ctl.lne(0);
    const plat::Control& right = g.ctl.lne(1);
    // Fallen bottom tent.
    EXPECT_FLOAT_EQ(left.X1, 3840);
    EXPECT_FLOAT_EQ(left.Y1, 8640);
    // A fallen line lies flat, with both ends at Y 8640.
    EXPECT_FLOAT_EQ(left.X2, 8448);
    EXPECT_FLOAT_EQ(left.Y2, 8640);
    EXPECT_FLOAT_EQ(right.X1, 6912);
    EXPECT_FLOAT_EQ(right.X2, 11520);
    EXPECT_FLOAT_EQ(right.Y2, 8640);
    EXPECT_FALSE(g.ctl.lne(52).Visible);
}

}  // namespace
