// The real confirmation box under the offscreen platform, answered with a key
// press as a player would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>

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

}  // namespace
