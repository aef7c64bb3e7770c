// The real confirmation box under the offscreen platform, answered with a key
// press as a player would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/hold_gate.h"
#include "platform/qt_services.h"

namespace {

struct Seen {
    int textPixels = 0;
    int buttonPixels = 0;
};

// Asks `question`, and while the box is up notes the pixel size of its text
// and of its OK button, then presses Return.
Seen askAndLook(plat::QtConfirmBox& box, const QString& question) {
    Seen seen;
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (shown == nullptr) return;
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            if (label->text() == question) seen.textPixels = QFontInfo(label->font()).pixelSize();
        }
        for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
            if (button->text().contains("OK")) {
                seen.buttonPixels = QFontInfo(button->font()).pixelSize();
            }
        }
        QTest::keyClick(shown, Qt::Key_Return);
    });
    EXPECT_TRUE(box.ask(question.toStdString())) << "Return is OK";
    return seen;
}

TEST(ConfirmBox, WritesAsLargeAsTheGameAsks) {
    plat::HoldGate gate;
    plat::QtConfirmBox box(gate);
    const Seen plain = askAndLook(box, "Start a new game?");
    ASSERT_GT(plain.textPixels, 0) << "the question is shown";

    // The menus' text on a 1920 x 1080 screen: 9.75 points grown by 2.368.
    box.setTextSize(23.09f);
    const Seen large = askAndLook(box, "Start a new game?");
    EXPECT_EQ(large.textPixels, 31);
    EXPECT_EQ(large.buttonPixels, 31);
    EXPECT_LT(plain.textPixels, large.textPixels);
}

// The keys that close a warning never reach the game, so the box itself
// must tell which it was: F12 means leaving, and so does the desktop closing
// the box (a second Alt+F4 lands on the box, not on the game's window).
TEST(ConfirmBox, AWarningTellsHowItWasClosed) {
    using Answer = plat::ConfirmBox::WarningAnswer;
    const struct {
        const char* how;
        Qt::Key key;  // Qt::Key_unknown: the box's window closed instead
        Qt::KeyboardModifiers modifiers;
        Answer::Kind kind;
        int shift;
    } cases[] = {
        {"F12", Qt::Key_F12, Qt::NoModifier, Answer::F12, 0},
        {"Shift+F12", Qt::Key_F12, Qt::ShiftModifier, Answer::F12, 1},
        {"Return", Qt::Key_Return, Qt::NoModifier, Answer::GoOn, 0},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, Answer::GoOn, 0},
        {"Space", Qt::Key_Space, Qt::NoModifier, Answer::GoOn, 0},
        {"closed by the desktop", Qt::Key_unknown, Qt::NoModifier, Answer::Closed, 0},
    };
    plat::HoldGate gate;
    plat::QtConfirmBox box(gate);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QTimer::singleShot(0, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            ASSERT_NE(shown, nullptr);
            if (c.key == Qt::Key_unknown) {
                shown->windowHandle()->close();
                return;
            }
            // As typed: to the box's button, which has the focus, first.
            QTest::keyClick(shown->findChild<QAbstractButton*>(), c.key, c.modifiers);
        });
        // Ends a box that no answer closed; it stops with its case, so it
        // never hides a box of the next case or of another test.
        QTimer unanswered;
        unanswered.setSingleShot(true);
        QObject::connect(&unanswered, &QTimer::timeout, [] {
            if (QWidget* shown = QApplication::activeModalWidget()) shown->hide();
        });
        unanswered.start(5000);
        const Answer answer = box.warn("The game could not be saved.");
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.shift, c.shift);
    }
}

}  // namespace
