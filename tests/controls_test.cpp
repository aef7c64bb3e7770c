/*
 * Tests the control model and the controls the game builds at start-up. A ControlCollection
 * measures captions through a Qt text measurer: self-sizing labels fit their caption, font and
 * border, fixed-size labels keep their size, stacking() lists controls in drawing order, and a
 * ControlArray loads elements as hidden copies of element zero. The second fixture starts the
 * whole game on a 1920 x 1080 screen and checks what start-up leaves behind: every array element
 * up to its upper bound, the option labels' styling, the insurance banner and the menu label.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game_fixture.h"
#include "platform/qt_services.h"
#include "platform/window/control_collection.h"

namespace {

using plat::Control;
using plat::ControlKind;

class ControlModelTest : public ::testing::Test {
protected:
    // Declared before the collection because members are built in declaration order, so the
    // measurer already exists when `controls` is constructed with it.
    plat::QtTextMeasurer measurer;
    plat::ControlCollection controls{measurer};
};

TEST_F(ControlModelTest, ASelfSizingLabelFitsItsCaptionWheneverCaptionFontOrBorderChange) {
    Control& label = controls.add(ControlKind::Label, "lbl");
    label.setFontName("Arial");
    label.setFontSize(18);
    label.setAutoSize(true);
    label.setCaption(" One ");
    const float oneWidth = label.Width;
    const float oneHeight = label.Height;
    EXPECT_GT(oneWidth, 0);
    // 18 points is 24 pixels of em: a line is a little more than 360 twips.
    EXPECT_GT(oneHeight, 360);
    EXPECT_LT(oneHeight, 500);

    label.setCaption(" Multi-player Game ");
    EXPECT_GT(label.Width, 3 * oneWidth);
    // The longer caption still fits on one line in the same font, so only the width grows.
    EXPECT_FLOAT_EQ(label.Height, oneHeight);

    label.setFontSize(36);
    EXPECT_GT(label.Height, 1.8f * oneHeight);

    float before = label.Width;
    label.setBorderStyle(1);
    // The border adds one pixel on each of the two sides, and at 15 twips a pixel that makes 30
    // twips.
    EXPECT_FLOAT_EQ(label.Width, before + 30) << "a single border adds a pixel a side";

    // A width set by a layout lasts only until the next caption.
    label.Width = 10;
    // The same caption at 36 points with the single border is measured again, so the width returns
    // to before + 30 and the 10 set above is lost.
    label.setCaption(" Multi-player Game ");
    EXPECT_FLOAT_EQ(label.Width, before + 30);
}

TEST_F(ControlModelTest, ALabelOfFixedSizeKeepsItsSize) {
    Control& label = controls.add(ControlKind::Label, "lbl");
    // AutoSize is never turned on here, so setting the caption below must leave both sizes alone.
    label.Width = 1234;
    label.Height = 567;
    label.setCaption("A much longer caption than the box");
    EXPECT_FLOAT_EQ(label.Width, 1234);
    EXPECT_FLOAT_EQ(label.Height, 567);
}

TEST_F(ControlModelTest, StackingFollowsZOrderAndLoadedElementsStandInFrontOfTheirElders) {
    Control& first = controls.add(ControlKind::Image, "first");
    Control& second = controls.add(ControlKind::Image, "second");
    plat::ControlArray cards(controls, "card");
    Control& card0 = cards.design(ControlKind::Image, 0);
    // Names each control in stacking order, adding the array index to array elements; plain
    // controls have a negative index and get no suffix.
    auto order = [&] {
        std::vector<std::string> names;
        for (Control* c : controls.stacking()) {
            names.push_back(c->name() + (c->index() >= 0 ? std::to_string(c->index()) : ""));
        }
        return names;
    };
    // Design order puts the first control on top.
    EXPECT_EQ(order(), (std::vector<std::string>{"card0", "second", "first"}));
    // Each loaded element goes directly above its elders in the list and still below the controls
    // added before the array, so the list runs from the bottom of the pile to the top.
    cards.Load(1);
    cards.Load(2);
    EXPECT_EQ(order(), (std::vector<std::string>{"card0", "card1", "card2", "second", "first"}));
    // ZOrder(0) moves a control to the end of the list, which is the top; ZOrder(1) moves it to
    // the front, which is the bottom.
    card0.ZOrder(0);
    EXPECT_EQ(order().back(), "card0");
    first.ZOrder(1);
    EXPECT_EQ(order().front(), "first");
    (void)second;
}

TEST_F(ControlModelTest, LoadedElementsCopyElementZeroButStartHidden) {
    plat::ControlArray labels(controls, "lbl");
    Control& zero = labels.design(ControlKind::Label, 0);
    zero.Left = 100;
    zero.BackColor = plat::rgb(255, 255, 0);
    zero.setFontSize(42.63f);
    zero.setAutoSize(true);
    zero.setCaption("Hello");
    zero.Visible = true;
    // Every property checked below is copied from element zero except Visible, and index() reports
    // the index it was loaded as.
    Control& five = labels.Load(5);
    EXPECT_FALSE(five.Visible);
    EXPECT_EQ(five.Left, 100);
    EXPECT_EQ(five.BackColor, plat::rgb(255, 255, 0));
    EXPECT_FLOAT_EQ(five.FontSize(), 42.63f);
    EXPECT_TRUE(five.AutoSize());
    EXPECT_EQ(five.Caption(), "Hello");
    EXPECT_EQ(five.index(), 5);
    EXPECT_FALSE(labels.exists(3));
    // Indices that were never loaded throw, whether they fall in a gap or are negative, and
    // loading an index a second time throws logic_error.
    EXPECT_THROW(labels(3), std::out_of_range);
    EXPECT_THROW(labels(-1), std::out_of_range);
    EXPECT_THROW(labels.Load(5), std::logic_error);
}

// The figures are those of 1920 x 1080 pixels laid out as they are,
// 28800 x 16200 twips.
class FormControlsTest : public GameTest {
protected:
    FormControlsTest() : GameTest(laidOutAsItIs()) {}
    static harness::Options laidOutAsItIs() {
        harness::Options o;
        // The tallest laid-out height is set to the screen's own height, so the 1920 x 1080 screen
        // is taken as it is.
        o.tallestScreenLaidOut = o.screenHeight;
        return o;
    }
};

TEST_F(FormControlsTest, StartUpCreatesEveryArrayElement) {
    const struct {
        const plat::ControlArray* array;
        int last;
    } arrays[] = {
        {&game().ctl.imgCard, 60},    {&game().ctl.imgPlayer, 3},    {&game().ctl.lblPlayer, 3},
        {&game().ctl.lblBet, 3},      {&game().ctl.lblAmt, 3},       {&game().ctl.lblTotal, 3},
        {&game().ctl.imgResult, 3},   {&game().ctl.imgOption, 9},    {&game().ctl.imgTick, 5},
        {&game().ctl.lblOptMenu, 19}, {&game().ctl.lne, 311},        {&game().ctl.imgKey, 12},
        {&game().ctl.shpArea, 3},     {&game().ctl.shpInsurance, 4},
    };
    for (const auto& a : arrays) {
        EXPECT_EQ(a.array->UBound(), a.last);
        // Checks every index from zero up to the last one, so a gap anywhere in an array also
        // fails.
        for (int i = 0; i <= a.last; ++i) EXPECT_TRUE(a.array->exists(i));
    }
}

TEST_F(FormControlsTest, AnUnshownOptionLabelIsAScaledYellowSelfSizingLabel) {
    const Control& label = game().ctl.lblOptMenu(5);
    EXPECT_FALSE(label.Visible);
    EXPECT_EQ(label.FontName(), "Arial");
    EXPECT_TRUE(label.FontBold());
    EXPECT_NEAR(label.FontSize(), 42.63, 0.01);
    EXPECT_EQ(label.BackColor, plat::rgb(255, 255, 0));
    EXPECT_EQ(label.ForeColor, 0);
    EXPECT_EQ(label.Alignment, 2);
    EXPECT_EQ(label.BorderStyle(), 0);
    // Element 5 again, this time without const, so that setting its caption can resize it.
    Control& editable = game().ctl.lblOptMenu(5);
    editable.setCaption(" Decks: ");
    // With AutoSize on, the width becomes the measurer's bold Arial width for the caption at this
    // label's size.
    EXPECT_NEAR(
        editable.Width,
        game().ctl.Controls.measurer().measure(" Decks: ", "Arial", label.FontSize(), true).width,
        0.01);
}

TEST_F(FormControlsTest, TheInsuranceBannerAndTheMenuLabelAfterStartUp) {
    const Control& banner = *game().ctl.lblInsurance;
    EXPECT_EQ(banner.Caption(), "  Insurance pays 2 to 1  ");
    EXPECT_EQ(banner.BorderStyle(), 1);
    EXPECT_EQ(banner.BackColor, plat::rgb(255, 0, 0));
    EXPECT_NEAR(banner.Height, 1172.37, 0.1);
    const Control& menu = *game().ctl.lblMenu;
    EXPECT_TRUE(menu.Visible);
    EXPECT_EQ(menu.Caption(), "?");
    EXPECT_FLOAT_EQ(menu.Left, 0);
    // 300 twips square and 12 points, whatever the screen: it ends where the
    // insurance legend's first key begins.
    EXPECT_FLOAT_EQ(menu.Top, 0);
    EXPECT_FLOAT_EQ(menu.Width, 300);
    EXPECT_FLOAT_EQ(menu.Height, 300);
    EXPECT_FLOAT_EQ(menu.FontSize(), 12);
    // The markers are round again, whatever the two scale factors did to them.
    for (int i = 0; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(game().ctl.shpInsurance(i).Width, game().ctl.shpInsurance(i).Height);
        // With the banner at 1172.37 twips, each marker ends up 1172.37 / 2 + 150 = 736.185 twips
        // square.
        EXPECT_FLOAT_EQ(game().ctl.shpInsurance(i).Height, banner.Height / 2 + 150);
    }
}

}  // namespace
