// The real program on a disk that does not answer: asked to end, it ends in
// a few seconds, at once when asked again, and a key pressed while F12
// waits on the disk answers nothing said after.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "flow/saved_files.h"
#include "platform/files/file_read.h"
#include "real_program.h"

namespace {

namespace fs = std::filesystem;
using namespace real_program;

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
    constexpr const char* kNoAnswer = "The game could not be saved: the disk does not answer.";
    const struct {
        const char* how;
        std::vector<int> requests;  // sent at once, in this order
        bool waited;                // the end waited on the disk, and told what it could not keep
    } cases[] = {
        {"asked once", {SIGTERM}, true},
        // Both wait, blocked, until the game takes requests up, and the
        // system may hand them over in either order.
        {"asked again", {SIGHUP, SIGTERM}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Home home;
        plantGameOf146(home);
        const std::optional<std::string> planted = savedGame(home);
        QProcess game;
        game.setProcessEnvironment(onHeldDisk(home.environment(), home.cacheHome() / "held"));
        blockRequestsInChild(game);
        game.start(PONTIVAR_GAME, {});
        ASSERT_TRUE(game.waitForStarted(kPatienceMs));
        for (int request : c.requests) {
            ASSERT_EQ(kill(static_cast<pid_t>(game.processId()), request), 0);
        }
        ASSERT_TRUE(finishes(game)) << "the end waited for the disk for good";
        const std::string said = errorOutput(game);
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << said;
        // 128 + the request that ended it.
        EXPECT_NE(std::find(c.requests.begin(), c.requests.end(), game.exitCode() - 128),
                  c.requests.end())
            << game.exitCode() << said;
        EXPECT_EQ(said.find(kNoAnswer) != std::string::npos, c.waited) << said;
        EXPECT_EQ(said.find("asked again to end") != std::string::npos, !c.waited) << said;
        EXPECT_EQ(savedGame(home), planted) << "the old game is left as it was";
    }
}

// The voice settings' store alone hangs (their folder on a disk gone
// away): asked to end, the program waits its bound for them, tells what it
// could not keep on standard error and in the log beside the game, whose
// writer answers, and ends.
TEST(LeavingProgram, OnlyTheSettingsStoreHangingLeavesTheEndsLineInTheLog) {
    Home home;
    QProcess game;
    game.setProcessEnvironment(onFailingDisk(home.environment(), "Tovrik.conf", "home"));
    blockRequestsInChild(game);
    game.start(PONTIVAR_GAME, {});
    ASSERT_TRUE(game.waitForStarted(kPatienceMs));
    ASSERT_EQ(kill(static_cast<pid_t>(game.processId()), SIGTERM), 0);
    ASSERT_TRUE(finishes(game)) << "the end waited for the settings for good";
    const std::string said = errorOutput(game);
    EXPECT_EQ(game.exitCode(), 128 + SIGTERM) << said;
    const std::string told = "The voice settings could not be stored: the disk does not answer.";
    EXPECT_NE(said.find("end: " + told), std::string::npos) << said;
    const std::optional<std::string> log =
        plat::readSmallFile(home.cache() / "pontivar.log", 1 << 16);
    ASSERT_TRUE(log.has_value()) << said;
    EXPECT_NE(log->find("end: " + told), std::string::npos) << *log;
    EXPECT_NE(savedGame(home), std::nullopt) << "the game's files are kept beside";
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
    startTyped(game, env, x);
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
