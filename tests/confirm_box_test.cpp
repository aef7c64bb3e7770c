// The real confirmation box under the offscreen platform, answered with a key
// press as a player would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/qt_services.h"
#include "platform/window/hold_gate.h"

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
// The warning on the screen, if any.
QMessageBox* shownWarning() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

TEST(ConfirmBox, AWarningTellsHowItWasClosed) {
    using Answer = plat::ConfirmBox::WarningAnswer;
    enum Where { Box, GameWindow, Closed };
    const struct {
        const char* how;
        Where where;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Answer::Kind kind;
        int shift;
    } cases[] = {
        {"F12", Box, Qt::Key_F12, Qt::NoModifier, Answer::F12, 0},
        {"Shift+F12", Box, Qt::Key_F12, Qt::ShiftModifier, Answer::F12, 1},
        {"Return", Box, Qt::Key_Return, Qt::NoModifier, Answer::GoOn, 0},
        {"Escape", Box, Qt::Key_Escape, Qt::NoModifier, Answer::GoOn, 0},
        {"Space", Box, Qt::Key_Space, Qt::NoModifier, Answer::GoOn, 0},
        {"closed by the desktop", Closed, Qt::Key_unknown, Qt::NoModifier, Answer::Closed, 0},
        // Pressed while the notice is said, before the box has the focus.
        {"F12 in the game's window", GameWindow, Qt::Key_F12, Qt::NoModifier, Answer::F12, 0},
        {"Shift+F12 in the game's window", GameWindow, Qt::Key_F12, Qt::ShiftModifier, Answer::F12,
         1},
        {"an arrow in the game's window", GameWindow, Qt::Key_Left, Qt::NoModifier, Answer::GoOn,
         0},
    };
    plat::HoldGate gate;
    plat::QtConfirmBox box(gate);
    QWidget game;
    game.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QTimer::singleShot(0, [&] {
            QMessageBox* shown = shownWarning();
            ASSERT_NE(shown, nullptr);
            switch (c.where) {
                case Closed:
                    shown->windowHandle()->close();
                    break;
                case Box:
                    // As typed: to the box's button, which has the focus, first.
                    QTest::keyClick(shown->findChild<QAbstractButton*>(), c.key, c.modifiers);
                    break;
                case GameWindow:
                    // Through the window system, as the game's window gets it.
                    QTest::keyClick(game.windowHandle(), c.key, c.modifiers);
                    break;
            }
        });
        // Ends a box that no answer closed; it stops with its case, so it
        // never hides a box of the next case or of another test.
        QTimer unanswered;
        unanswered.setSingleShot(true);
        QObject::connect(&unanswered, &QTimer::timeout, [] {
            if (QMessageBox* shown = shownWarning()) shown->hide();
        });
        unanswered.start(5000);
        const Answer answer = box.warn("The game could not be saved.");
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.shift, c.shift);
        EXPECT_EQ(shownWarning(), nullptr);
    }
}

}  // namespace
