/*
 * Tests ChangeTracker, which compares a control collection with what it recorded at the previous
 * call and returns the region to repaint. The fixture builds a 1000-by-1000 picture box as the
 * table plus a timer, and adds controls through add. changes passes box, so regions come out in
 * the same numbers the tests set. The first call reports the table's area, and later calls report
 * only controls whose drawn properties, position, visibility or stacking changed. forget makes the
 * next call start afresh.
 */
#include "platform/window/change_tracker.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/qt_services.h"

namespace plat {
namespace {

// Bounds are the control's box, one pixel a twip, so that areas read plainly.
QRect box(const Control& c) {
    return QRect(static_cast<int>(c.Left), static_cast<int>(c.Top), static_cast<int>(c.Width),
                 static_cast<int>(c.Height));
}

class ChangeTrackerTest : public ::testing::Test {
protected:
    // The picture box is added and sized first, so the first look covers exactly 0,0 to 1000,1000.
    ChangeTrackerTest() : controls(measurer) {
        table = &controls.add(ControlKind::PictureBox, "picbox");
        table->Width = 1000;
        table->Height = 1000;
        controls.add(ControlKind::Timer, "Engine");
    }

    // Position and size are set in twips, which box maps one-to-one, so expected regions use the
    // same numbers.
    Control& add(ControlKind kind, int x, int y, int w, int h) {
        Control& c = controls.add(kind, "c");
        c.Left = static_cast<float>(x);
        c.Top = static_cast<float>(y);
        c.Width = static_cast<float>(w);
        c.Height = static_cast<float>(h);
        return c;
    }

    // Each call both reports and records, so a call made only to settle state uses up the pending
    // changes.
    QRegion changes() { return tracker.changes(controls, box); }

    QtTextMeasurer measurer;
    ControlCollection controls;
    Control* table = nullptr;
    ChangeTracker tracker;
};

TEST_F(ChangeTrackerTest, FirstLookReportsEveryDrawnControl) {
    Control& label = add(ControlKind::Label, 10, 10, 20, 20);
    Control& hidden = add(ControlKind::Label, 100, 100, 20, 20);
    hidden.Visible = false;
    // Both labels lie inside the table, so the first region is exactly the table's square.
    EXPECT_EQ(changes(), QRegion(0, 0, 1000, 1000)) << "the table itself";
    EXPECT_TRUE(changes().isEmpty());

    tracker.forget();
    table->Visible = false;  // the ground is drawn all the same
    // After forget the table's area comes back even though picbox itself is hidden.
    EXPECT_EQ(changes(), QRegion(0, 0, 1000, 1000));
    label.Visible = false;
    // Hiding the label reports no more than its old box, 10,10,20,20.
    EXPECT_TRUE(changes().subtracted(QRegion(10, 10, 20, 20)).isEmpty());
}

// Every property that shows, changed on its own, repaints the control; a
// property left out of the comparison would leave the old look on screen.
TEST_F(ChangeTrackerTest, EachPropertyThatShowsRepaintsTheControl) {
    struct Case {
        const char* property;
        std::function<void(Control&)> change;
    };
    const Case cases[] = {
        {"BackColor", [](Control& c) { c.BackColor = rgb(1, 2, 3); }},
        {"ForeColor", [](Control& c) { c.ForeColor = rgb(1, 2, 3); }},
        {"BackStyle", [](Control& c) { c.BackStyle = 0; }},
        {"Alignment", [](Control& c) { c.Alignment = 2; }},
        {"Shape", [](Control& c) { c.Shape = ShapeCircle; }},
        {"FillColor", [](Control& c) { c.FillColor = rgb(1, 2, 3); }},
        {"FillStyle", [](Control& c) { c.FillStyle = 0; }},
        {"DrawMode", [](Control& c) { c.DrawMode = 7; }},
        {"BorderColor", [](Control& c) { c.BorderColor = rgb(1, 2, 3); }},
        {"BorderWidth", [](Control& c) { c.BorderWidth = 3; }},
        {"X1", [](Control& c) { c.X1 = 5; }},
        {"Y1", [](Control& c) { c.Y1 = 5; }},
        {"X2", [](Control& c) { c.X2 = 5; }},
        {"Y2", [](Control& c) { c.Y2 = 5; }},
        {"Picture", [](Control& c) { c.Picture = "other.gif"; }},
        {"items", [](Control& c) { c.items.push_back("Stand"); }},
        {"ListIndex", [](Control& c) { c.ListIndex = 1; }},
        {"Caption", [](Control& c) { c.setCaption("Hand 2"); }},
        {"FontName", [](Control& c) { c.setFontName("Liberation Serif"); }},
        {"FontSize", [](Control& c) { c.setFontSize(20); }},
        {"FontBold", [](Control& c) { c.setFontBold(false); }},
        {"BorderStyle", [](Control& c) { c.setBorderStyle(1); }},
        {"AutoSize", [](Control& c) { c.setAutoSize(true); }},
        {"Visible", [](Control& c) { c.Visible = false; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.property);
        // Each case uses a fresh label carrying a picture, so that setting Picture to another name
        // is a real change. The label is hidden and settled at the end so it adds nothing to the
        // next case.
        Control& c = add(ControlKind::Label, 100, 100, 50, 50);
        c.Picture = "card.gif";
        changes();
        k.change(c);
        const QRegion area = changes();
        // The test only requires the region to cover the whole box, so a larger region still
        // passes.
        EXPECT_TRUE(QRegion(100, 100, 50, 50).subtracted(area).isEmpty());
        EXPECT_TRUE(changes().isEmpty()) << "reported twice";
        c.Visible = false;
        changes();
    }
}

TEST_F(ChangeTrackerTest, AMoveRepaintsTheOldAndTheNewPlace) {
    Control& label = add(ControlKind::Label, 100, 100, 50, 50);
    changes();
    label.Left = 400;
    label.Height = 80;
    // The old box 100,100,50,50 and the new box 400,100,50,80 are both repainted: the first clears
    // the old look, the second draws the new one.
    EXPECT_EQ(changes(), QRegion(100, 100, 50, 50) + QRect(400, 100, 50, 80));
}

TEST_F(ChangeTrackerTest, HiddenControlsChangeUnseenAndAppearWhereTheyAreNow) {
    Control& label = add(ControlKind::Label, 100, 100, 50, 50);
    label.Visible = false;
    changes();
    label.Left = 300;
    label.setCaption("unseen");
    // While hidden, the move and the caption change report nothing. On showing, only the new place
    // at 300,100 is painted.
    EXPECT_TRUE(changes().isEmpty());
    label.Visible = true;
    EXPECT_EQ(changes(), QRegion(300, 100, 50, 50));

    // An element loaded at run time is hidden until shown.
    ControlArray cards(controls, "imgCard");
    // Element 0 is hidden, so Load(1) gives a hidden element. Its Top is never set, so it appears
    // at 600,0.
    cards.design(ControlKind::Image, 0).Visible = false;
    changes();
    Control& loaded = cards.Load(1);
    loaded.Left = 600;
    loaded.Width = loaded.Height = 10;
    EXPECT_TRUE(changes().isEmpty());
    loaded.Visible = true;
    EXPECT_EQ(changes(), QRegion(600, 0, 10, 10));
}

TEST_F(ChangeTrackerTest, RestackingRepaintsOnlyTheControlThatMoved) {
    Control& a = add(ControlKind::Label, 0, 0, 100, 100);
    Control& b = add(ControlKind::Shape, 50, 50, 100, 100);
    Control& c = add(ControlKind::Image, 80, 80, 100, 100);
    Control& hidden = add(ControlKind::Label, 500, 500, 10, 10);
    hidden.Visible = false;
    changes();
    struct Case {
        const char* what;
        std::function<void()> move;
        QRegion expected;
    };
    // The cases run in order on shared stacking, so each expectation depends on where the earlier
    // cases left the controls. ZOrder(0) brings a control to the front and ZOrder(1) sends it to
    // the back.
    const Case cases[] = {
        {"to the front", [&] { c.ZOrder(0); }, QRegion(80, 80, 100, 100)},
        {"already in front", [&] { c.ZOrder(0); }, QRegion()},
        {"to the back", [&] { a.ZOrder(1); }, QRegion(0, 0, 100, 100)},
        {"two to the back",
         [&] {
             b.ZOrder(1);
             c.ZOrder(1);
         },
         QRegion(50, 50, 100, 100) + QRect(80, 80, 100, 100)},
        {"a hidden one", [&] { hidden.ZOrder(0); }, QRegion()},
        {"the table itself", [&] { table->ZOrder(0); }, QRegion()},
    };
    // SCOPED_TRACE names the case in any failure, because the cases share one loop.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.move();
        EXPECT_EQ(changes(), k.expected);
    }
}

}  // namespace
}  // namespace plat
