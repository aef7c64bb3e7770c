/*
 * Tests revcolor, which complements a colour's bits, along with the game's colour inversion and
 * its clear over every control. revcolor treats -1 as no colour and resolves a system colour in
 * its argument before complementing it. The walk tests read the BackColor, ForeColor, FillColor
 * and BorderColor of each control through resolveColour. They then compare these lists before and
 * after keys sent through the fixture or a fresh harness.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "harness/harness.h"
#include "screens/colours.h"

namespace {

using plat::Colour;
using plat::ControlKind;

TEST(RevColor, ComplementsTheColourBits) {
    struct Case {
        Colour in;
        Colour out;
    } cases[] = {{0x004000, 0xFFBFFF}, {0x00FFFF, 0xFF0000}, {0, 0xFFFFFF}, {0xFFFFFF, 0}};
    for (const Case& c : cases) {
        Colour arg = c.in;
        EXPECT_EQ(revcolor(arg), c.out);
        EXPECT_EQ(arg, c.in);
    }
}

TEST(RevColor, MinusOneIsNoColour) {
    Colour arg = -1;
    // -1 gives an empty result and leaves the argument as it was.
    EXPECT_FALSE(revcolor(arg).has_value());
    EXPECT_EQ(arg, -1);
}

TEST(RevColor, ASystemColourIsResolvedInTheArgument) {
    Colour arg = plat::systemColour(8);  // window text, black
    EXPECT_EQ(revcolor(arg), 0xFFFFFF);
    // The argument is rewritten to the resolved value, black, whose complement is white.
    EXPECT_EQ(arg, plat::GetSysColor(8));
}

class ColourWalkTest : public GameTest {
protected:
    // Every colour of every control, in walk order.
    std::vector<Colour> colours() {
        std::vector<Colour> out;
        for (int i = 0; i < game().ctl.Controls.Count(); ++i) {
            const plat::Control& c = game().ctl.Controls.at(i);
            for (Colour v : {c.BackColor, c.ForeColor, c.FillColor, c.BorderColor}) {
                // Colours are resolved so that a system colour and the same plain colour compare
                // equal.
                out.push_back(plat::resolveColour(v));
            }
        }
        return out;
    }
};

TEST_F(ColourWalkTest, TwoInversionsOnTheTitleScreenRestoreEveryColour) {
    settle(OpeningScreen);
    const auto before = colours();
    h->key(vk::F3);
    EXPECT_NE(colours(), before);
    h->key(vk::F3);
    EXPECT_EQ(colours(), before);
}

TEST_F(ColourWalkTest, InversionTouchesLabelsSurfaceShapesAndLinesOnly) {
    FormControls& c = game().ctl;
    // The list ground is saved before inverting, to show that list boxes are left alone.
    const Colour listGround = c.lstMenu->BackColor;
    game().reversecolors();
    EXPECT_EQ(c.lblInsurance->BackColor, plat::rgb(0, 255, 255)) << "red ground turns cyan";
    EXPECT_EQ(c.lblInsurance->ForeColor, 0xFFFFFF) << "system text black turns white";
    EXPECT_EQ(c.lblOptMenu(5).BackColor, plat::rgb(0, 0, 255)) << "yellow turns blue";
    EXPECT_EQ(c.shpOff->FillColor, 0xFFFFFF);
    EXPECT_EQ(c.lne(100).BorderColor, 0xFFFFFF);
    EXPECT_EQ(c.lstMenu->BackColor, listGround) << "the menus keep their colours";
}

TEST_F(ColourWalkTest, ClearHidesWhatScreensShowAndLeavesSurfaceAndLines) {
    FormControls& c = game().ctl;
    // These three are shown first so that clear has something to hide, while the line must stay
    // visible.
    c.lstMenu->Visible = true;
    c.imgHelp->Visible = true;
    c.lne(3).Visible = true;
    ASSERT_TRUE(c.imgSplash->Visible);
    game().clear();
    for (int i = 0; i < c.Controls.Count(); ++i) {
        const plat::Control& control = c.Controls.at(i);
        if (control.kind() == ControlKind::Label || control.kind() == ControlKind::Image ||
            control.kind() == ControlKind::Shape || control.kind() == ControlKind::ListBox) {
            EXPECT_FALSE(control.Visible) << control.name() << control.index();
        }
    }
    EXPECT_TRUE(c.lne(3).Visible);
    EXPECT_TRUE(c.picbox->Visible);
    // After clear the table keeps its dark green ground, rgb(0, 64, 0).
    EXPECT_EQ(c.picbox->BackColor, plat::rgb(0, 64, 0));
}

// F3 twice, then F9 and Enter: "One Player Game" is white on the table, with
// no yellow ground. Not the inversions' doing: the new-game dialog writes its
// title white on no ground of its own on the same label, and the betting
// screen sets neither, so F9 and Enter alone show it so. Every colour after
// F3, F3, F9 and Enter is what F9 and Enter alone leave.
TEST(ColourWalk, TwoInversionsThenANewGameLeaveWhatANewGameAloneLeaves) {
    // Each run builds its own harness so the two games share no state.
    const auto newGame = [](bool invertTwice) {
        harness::Harness h;
        h.start();
        h.tick();
        h.waitForPlayer();
        if (invertTwice) {
            h.key(vk::F3);
            h.key(vk::F3);
        }
        for (int key : {vk::F9, vk::Enter}) {
            h.key(key);
            h.waitForPlayer();
        }
        EXPECT_EQ(h.form->flow.mode, Betting);
        const plat::Control& title = h.form->ctl.lblOptMenu(0);
        EXPECT_EQ(title.Caption(), " One Player Game ");
        EXPECT_TRUE(title.Visible);
        // The title's BackStyle and ForeColor go first, so that alone[0] and alone[1] check them
        // before the walk of all controls.
        std::vector<Colour> all = {title.BackStyle, title.ForeColor};
        for (int i = 0; i < h.form->ctl.Controls.Count(); ++i) {
            const plat::Control& c = h.form->ctl.Controls.at(i);
            for (Colour v : {c.BackColor, c.ForeColor, c.FillColor, c.BorderColor}) {
                all.push_back(plat::resolveColour(v));
            }
        }
        return all;
    };
    const std::vector<Colour> alone = newGame(false);
    ASSERT_GE(alone.size(), 2u);
    EXPECT_EQ(alone[0], 0) << "no ground of its own";
    EXPECT_EQ(alone[1], plat::rgb(255, 255, 255));
    // Equal lists mean the two inversions left no trace once the new game redrew the screen.
    EXPECT_EQ(newGame(true), alone);
}

}  // namespace
