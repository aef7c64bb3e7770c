/*
 * Starts the game harness on screens of several pixel sizes and checks how the form's controls are
 * laid out in twips. The picture box fills the laid-out screen. Positions and sizes scale by a
 * width factor and a height factor taken against the 9855 x 6840 twip design, while font sizes
 * follow the height factor alone. A limit on the tallest screen laid out caps the measured height,
 * so a taller screen keeps its shape but is measured smaller.
 */
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/window/screen_twips.h"

namespace {

struct Screen {
    int width;  // pixels
    int height;
};

// Builds and starts a harness for one screen. tallest caps the pixel height laid out before twips
// are taken, and the first test passes 1080 so that a 1080-pixel screen is laid out at full size.
std::unique_ptr<harness::Harness> startOn(Screen s, int tallest = plat::kTallestScreenLaidOut) {
    harness::Options o;
    o.screenWidth = s.width;
    o.screenHeight = s.height;
    o.tallestScreenLaidOut = tallest;
    auto h = std::make_unique<harness::Harness>(o);
    h->start();
    return h;
}

TEST(Scaling, ControlsFontsAndLinesFollowTheScreen) {
    // 1920 x 1080 pixels laid out as they are: 28800 x 16200 twips, factors
    // 2.9223745 and 2.3684211.
    auto h = startOn({1920, 1080}, 1080);
    FormControls& c = h->form->ctl;
    EXPECT_FLOAT_EQ(c.picbox->Width, 28800);
    EXPECT_FLOAT_EQ(c.picbox->Height, 16200);
    EXPECT_NEAR(c.lblOptMenu(0).FontSize(), 42.63, 0.01);
    EXPECT_NEAR(c.lblTotal(0).FontSize(), 85.26, 0.01);
    EXPECT_NEAR(c.lne(0).X1, 7013.70, 0.01);
    EXPECT_NEAR(c.lne(0).X2, 13326.03, 0.01);
    EXPECT_NEAR(c.lne(0).Y1, 8526.32, 0.01);
    EXPECT_NEAR(c.lne(0).Y2, 8526.32, 0.01);
    // Ticks are not square when the factors differ; the copies share the size.
    for (int i : {0, 5}) {
        // 735 twips square in the design, scaled 735 * 2.9223745 across and 735 * 2.3684211 down.
        EXPECT_NEAR(c.imgTick(i).Width, 2147.95, 0.01);
        EXPECT_NEAR(c.imgTick(i).Height, 1740.79, 0.01);
    }
    EXPECT_NEAR(c.lstMenu->FontSize(), 9.75 * 2.3684211, 0.01);
    EXPECT_EQ(c.lne(0).BorderWidth, 5) << "pen widths are not scaled";
}

// Up to 978 pixels of height a pixel is 15 twips; a taller screen is laid
// out as the screen of its shape 978 pixels high, and the window draws it
// larger.
TEST(Scaling, ATallScreenIsMeasuredAsTheScreenOfItsShape978PixelsHigh) {
    const struct {
        Screen pixels;
        int widthTwips;
        int heightTwips;
    } cases[] = {
        {{1366, 768}, 20490, 11520},  {{1304, 978}, 19560, 14670},  {{1305, 979}, 19555, 14670},
        {{1280, 1024}, 18338, 14670}, {{1920, 1080}, 26080, 14670}, {{1920, 1200}, 23472, 14670},
        {{2560, 1440}, 26080, 14670}, {{3440, 1440}, 35045, 14670}, {{3840, 2160}, 26080, 14670},
        {{2880, 2160}, 19560, 14670}, {{2560, 1600}, 23472, 14670}, {{5120, 2880}, 26080, 14670},
        {{1200, 1920}, 9169, 14670},  {{3001, 2000}, 22012, 14670},
    };
    // Taller screens keep their width-to-height ratio, rounded to the nearest twip: 1280 x 1024
    // gives 1280 * 14670 / 1024 = 18337.5, expected as 18338, and 1200 x 1920 gives 9168.75,
    // expected as 9169.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixels.width) + "x" + std::to_string(c.pixels.height));
        const plat::ScreenTwips twips = plat::screenTwips(c.pixels.width, c.pixels.height);
        EXPECT_EQ(twips.width, c.widthTwips);
        EXPECT_EQ(twips.height, c.heightTwips);
        auto h = startOn(c.pixels);
        EXPECT_FLOAT_EQ(h->form->ctl.picbox->Width, static_cast<float>(c.widthTwips));
        EXPECT_FLOAT_EQ(h->form->ctl.picbox->Height, static_cast<float>(c.heightTwips));
    }
}

TEST(Scaling, FontsFollowTheHeightAloneAndDistancesEachTheirOwnFactor) {
    auto small = startOn({1024, 768});
    auto wide = startOn({1920, 768});
    const FormControls& s = small->form->ctl;
    const FormControls& w = wide->form->ctl;
    // 768 * 15 / 6840 is the height factor, and 1.5585997 is the width factor 1024 * 15 / 9855.
    // The wide screen's 1920 pixels raise only the width factor, so Left grows while Top and the
    // fonts stay put.
    const float yy = 1.6842105f;
    EXPECT_NEAR(s.lblInsurance->FontSize(), 18 * yy, 0.001);
    EXPECT_FLOAT_EQ(s.lblInsurance->FontSize(), w.lblInsurance->FontSize());
    EXPECT_FLOAT_EQ(s.lblTotal(2).FontSize(), w.lblTotal(2).FontSize());
    EXPECT_NEAR(s.lblInsurance->Left, 4920 * 1.5585997, 0.05);
    EXPECT_NEAR(s.lblInsurance->Top, 3000 * yy, 0.05);
    EXPECT_GT(w.lblInsurance->Left, s.lblInsurance->Left);
    EXPECT_FLOAT_EQ(w.lblInsurance->Top, s.lblInsurance->Top);
}

TEST(Scaling, AScreenOfTheDesignSizeMovesNothing) {
    // 9855 x 6840 twips is 657 x 456 pixels.
    auto h = startOn({657, 456});
    const FormControls& c = h->form->ctl;
    EXPECT_FLOAT_EQ(c.lblInsurance->Left, 4920);
    EXPECT_FLOAT_EQ(c.lblInsurance->Width, 4155);
    EXPECT_FLOAT_EQ(c.lblInsurance->FontSize(), 18);
    EXPECT_FLOAT_EQ(c.lne(0).X2, 4560);
    EXPECT_FLOAT_EQ(c.imgTick(0).Width, 735);
    EXPECT_FLOAT_EQ(c.picbox->Width, 9855);
    EXPECT_FLOAT_EQ(c.picbox->Left, 0);
}

TEST(Scaling, TheWalkChangesNoVisibilityTimerOrGround) {
    auto h = startOn({1366, 768});
    const FormControls& c = h->form->ctl;
    EXPECT_EQ(c.Engine->Interval, 100);
    EXPECT_EQ(c.picbox->BackColor, plat::rgb(0, 64, 0));
    EXPECT_FALSE(c.lblInsurance->Visible);
    EXPECT_FALSE(c.lblOptMenu(0).Visible);
}

}  // namespace
