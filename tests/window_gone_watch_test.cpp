// A window destroyed by another program on the X display is told once, and
// only for that window: not for another's destruction, not for the window
// hidden, not for a native window Qt replaced itself.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <string>

#include "real_program.h"

namespace {

using namespace real_program;

// Waits until the probe has printed `line`; all it printed so far in `said`.
void awaitLine(QProcess& probe, const std::string& line, std::string& said) {
    QElapsedTimer waited;
    waited.start();
    while (said.find(line + "\n") == std::string::npos) {
        ASSERT_LT(waited.elapsed(), kPatienceMs) << "never said \"" << line << "\"; said:\n"
                                                 << said << errorOutput(probe);
        ASSERT_EQ(probe.state(), QProcess::Running) << said << errorOutput(probe);
        probe.waitForReadyRead(100);
        said += probe.readAllStandardOutput().toStdString();
    }
}

TEST(WindowGoneWatch, TellsOnceForItsOwnWindowDestroyedFromOutside) {
    TypingDisplay x;
    if (!x.missing.empty()) GTEST_SKIP() << x.missing;
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.display);
    probe.setProcessEnvironment(env);
    probe.start(PONTIVAR_WINDOW_GONE_PROBE, {"watched", "other", "--renew", "renewed", "last"});
    ASSERT_TRUE(probe.waitForStarted(kPatienceMs));

    QString watched, other, renewed, last;
    for (auto [title, id] : {std::pair{"watched", &watched},
                             {"other", &other},
                             {"renewed", &renewed},
                             {"last", &last}}) {
        awaitWindowId(probe, x.display, title, *id);
        if (HasFatalFailure()) return;
    }
    // Hidden as a minimised window is: still there.
    QProcess hide;
    hide.setProcessEnvironment(env);
    hide.start(x.typer, {"windowunmap", watched});
    ASSERT_TRUE(hide.waitForFinished(kPatienceMs));
    ASSERT_EQ(hide.exitCode(), 0) << hide.readAllStandardError().toStdString();
    std::string said;
    // In the order they go; each line waited for, so that whatever a watch
    // said wrongly at an earlier destruction stands before it.
    for (auto [title, id] : {std::pair{"other", &other},
                             {"renewed", &renewed},
                             {"watched", &watched},
                             {"last", &last}}) {
        SCOPED_TRACE(title);
        destroyWindow(x.typer, x.display, *id);
        if (HasFatalFailure()) return;
        awaitLine(probe, std::string(title) + " gone", said);
        if (HasFatalFailure()) return;
    }
    // The last destruction's line comes after all that the earlier ones brought.
    EXPECT_EQ(said, "other gone\nrenewed gone\nwatched gone\nlast gone\n") << errorOutput(probe);
    probe.kill();
    probe.waitForFinished();
}

}  // namespace
