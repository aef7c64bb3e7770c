// The real program on a disk that does not answer: asked to end, it ends in
// a few seconds, at once when asked again, and a key pressed while F12
// waits on the disk answers nothing said after.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <optional>
#include <string>

#include "flow/saved_files.h"
#include "platform/files/file_read.h"
#include "real_program.h"

namespace {

namespace fs = std::filesystem;
using namespace real_program;

// `env` with every flush and rename of the saved game held for good; `mark`
// is made once the program waits on one.
QProcessEnvironment onHeldDisk(QProcessEnvironment env, const fs::path& mark) {
    env.insert("LD_PRELOAD", PONTIVAR_HELD_DISK);
    env.insert("PONTIVAR_HELD_NAME", kSavedGameFile);
    env.insert("PONTIVAR_HELD_MARK", QString::fromStdString(mark.string()));
    // Preloaded ahead of a sanitizer's runtime, which would refuse to start.
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? "" : asan + ":") + "verify_asan_link_order=0");
    return env;
}

std::optional<std::string> savedGame(const Home& home) {
    return plat::readSmallFile(home.cache() / kSavedGameFile, 1 << 20);
}

// The notice's box is on `display`: a window of the program's own name, the
// game's being "Pontivar" (its hidden leader has the name, but no class).
bool noticeShown(const QString& display) {
    QProcess tree;
    tree.start("xwininfo", {"-display", display, "-root", "-tree"});
    return tree.waitForFinished(kPatienceMs) &&
           tree.readAllStandardOutput().contains("\"pontivar\": (\"pontivar\"");
}

// Waits until `mark` is made, while the program runs.
void awaitHeld(QProcess& game, const fs::path& mark) {
    QElapsedTimer waited;
    waited.start();
    while (!fs::exists(mark)) {
        ASSERT_LT(waited.elapsed(), kPatienceMs) << "the disk was never waited on";
        ASSERT_EQ(game.state(), QProcess::Running) << errorOutput(game);
        QThread::msleep(20);
    }
}

TEST(LeavingProgram, ARequestToEndEndsWhileTheDiskDoesNotAnswer) {
    const struct {
        const char* how;
        int again;  // a second request once the end waits on the disk; 0 for none
        int status;
        const char* told;
    } cases[] = {
        {"asked once", 0, 128 + SIGTERM, "The game could not be saved: the disk does not answer."},
        {"asked again", SIGINT, 128 + SIGINT, "asked again to end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Home home;
        plantGameOf146(home);
        const std::optional<std::string> planted = savedGame(home);
        const fs::path mark = home.cacheHome() / "held";
        QProcess game;
        game.setProcessEnvironment(onHeldDisk(home.environment(), mark));
        // The request waits, blocked, until the game takes requests up.
        blockRequestsInChild(game);
        game.start(PONTIVAR_GAME, {});
        ASSERT_TRUE(game.waitForStarted(kPatienceMs));
        const pid_t pid = static_cast<pid_t>(game.processId());
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        if (c.again != 0) {
            awaitHeld(game, mark);
            if (HasFatalFailure()) return;
            ASSERT_EQ(kill(pid, c.again), 0);
        }
        ASSERT_TRUE(finishes(game)) << "the end waited for the disk for good";
        const std::string said = errorOutput(game);
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << said;
        EXPECT_EQ(game.exitCode(), c.status) << said;
        EXPECT_NE(said.find(c.told), std::string::npos) << said;
        EXPECT_EQ(savedGame(home), planted) << "the old game is left as it was";
    }
}

// F12 on the title screen, then F12 again while the save waits on the disk:
// the notice that the disk does not answer stays up until a key pressed
// after it, and that F12 leaves without saving.
TEST(LeavingProgram, AKeyPressedWhileF12WaitsDoesNotAnswerTheNotice) {
    TypingDisplay x;
    if (!x.missing.empty()) GTEST_SKIP() << x.missing;
    Home home;
    plantGameOf146(home);
    const std::optional<std::string> planted = savedGame(home);
    const fs::path mark = home.cacheHome() / "held";
    const QProcessEnvironment env = onHeldDisk(onDisplay(home, x.display), mark);
    QProcess game;
    startShown(game, env, x.display);
    if (HasFatalFailure()) return;
    typeKey(x.typer, env, "F12");
    awaitHeld(game, mark);
    if (HasFatalFailure()) return;
    typeKey(x.typer, env, "F12");
    QElapsedTimer waited;
    waited.start();
    while (!noticeShown(x.display)) {
        ASSERT_LT(waited.elapsed(), kPatienceMs) << "no notice came";
        ASSERT_EQ(game.state(), QProcess::Running)
            << "the key pressed in the wait answered the notice: " << errorOutput(game);
        QThread::msleep(50);
    }
    // A key kept from the wait would have answered as the box came.
    QThread::msleep(1000);
    EXPECT_EQ(game.state(), QProcess::Running) << "the key pressed in the wait answered the notice";
    EXPECT_TRUE(noticeShown(x.display));

    typeKey(x.typer, env, "F12");
    ASSERT_TRUE(finishes(game)) << errorOutput(game);
    EXPECT_EQ(game.exitCode(), 0) << errorOutput(game);
    EXPECT_EQ(savedGame(home), planted) << "left without saving";
}

}  // namespace
