// The real program in a home whose disk fails it: a home that never answers
// is told and left in a bounded while, and a saved game the disk cannot read
// gives way to its flushed copy.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "flow/saved_files.h"
#include "platform/files/file_keeper.h"
#include "platform/files/file_read.h"
#include "real_program.h"

namespace {

namespace fs = std::filesystem;
using namespace real_program;

// Every file of the game's own, the log, the settings, and the game's folder
// itself: a network home gone away.
constexpr const char* kWholeHome = "tovrikblackjack:pontivar.log:Tovrik.conf:/pontivar$";

// Waits until the program has written `text` to standard error, collecting
// what it wrote into `said`; false when it ended first or took `ms`.
bool saysWithin(QProcess& game, const std::string& text, int ms, std::string& said) {
    QElapsedTimer waited;
    waited.start();
    while (said.find(text) == std::string::npos) {
        if (waited.elapsed() > ms || game.state() != QProcess::Running) return false;
        game.waitForReadyRead(100);
        said += errorOutput(game);
    }
    return true;
}

// F12, or a request to end, in a home whose opens, renames and flushes never
// return: F12 is told the disk does not answer, and F12 again leaves; the
// request ends the program in a few seconds. Nothing the game's own thread
// does waits on that disk.
TEST(HomeProgram, AHomeThatNeverAnswersIsToldAndLeftInAWhile) {
    TypingDisplay x;
    if (!x.missing.empty()) GTEST_SKIP() << x.missing;
    for (const bool byRequest : {false, true}) {
        SCOPED_TRACE(byRequest ? "a request to end" : "F12, then F12 again");
        Home home;
        plantGameOf146(home);
        const std::optional<std::string> planted =
            plat::readSmallFile(home.cache() / kSavedGameFile, 1 << 20);
        const fs::path gone = home.cacheHome() / "gone";
        const QProcessEnvironment env =
            onFailingDisk(onDisplay(home, x.display), kWholeHome, "home", gone);
        QProcess game;
        // A request sent as the window shows waits for the game to take it up.
        blockRequestsInChild(game);
        startTyped(game, env, x);
        if (HasFatalFailure()) return;
        std::ofstream(gone) << "";
        std::string said;
        QElapsedTimer leaving;
        leaving.start();
        if (byRequest) {
            ASSERT_EQ(kill(static_cast<pid_t>(game.processId()), SIGTERM), 0);
        } else {
            typeKey(x.typer, env, "F12");
            // The notice's line is written as it is said; a thread held by
            // the log would never say it. Its own bound is ten seconds.
            ASSERT_TRUE(saysWithin(game, "the disk does not answer", 20000 + kPatienceMs, said))
                << "no notice came: " << said;
            EXPECT_EQ(game.state(), QProcess::Running);
            typeKey(x.typer, env, "F12");
        }
        ASSERT_TRUE(finishes(game)) << "the program never ended: " << said;
        said += errorOutput(game);
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << said;
        EXPECT_EQ(game.exitCode(), byRequest ? 128 + SIGTERM : 0) << said;
        if (byRequest) {
            // Only "does not hang": the end's own bound is three seconds.
            EXPECT_LT(leaving.elapsed(), kPatienceMs) << said;
            EXPECT_NE(said.find("The game could not be saved: the disk does not answer."),
                      std::string::npos)
                << said;
        }
        EXPECT_EQ(plat::readSmallFile(home.cache() / kSavedGameFile, 1 << 20), planted);
    }
}

// The display ending under the game (the X server gone at logout, with no
// session manager) while each write of the game's files and settings takes
// about as long as the end gives the disk, so that the writer answers just
// as the end gives up on it: the program ends on its own, never by a crash
// in what the end tears down.
TEST(HomeProgram, TheDisplayEndingWhileTheWriterAnswersLateEndsCleanly) {
    if (QStandardPaths::findExecutable("xwininfo").isEmpty()) GTEST_SKIP() << "no xwininfo";
    for (const char* heldMs : {"2990", "3000", "3010", "3020"}) {
        SCOPED_TRACE(heldMs);
        QProcess server;
        const QString display = startXvfb(server);
        if (display.isEmpty()) GTEST_SKIP() << "no X server could be started";
        Home home;
        plantGameOf146(home);
        QProcessEnvironment env =
            onFailingDisk(onDisplay(home, display), "tovrikblackjack:Tovrik.conf", "all");
        env.insert("PONTIVAR_HELD_FAIL_MS", heldMs);
        QProcess game;
        startShown(game, env, display);
        if (HasFatalFailure()) return;
        server.terminate();
        ASSERT_TRUE(server.waitForFinished(kPatienceMs));
        ASSERT_TRUE(finishes(game)) << "the game hung: " << errorOutput(game);
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << errorOutput(game);
    }
}

// A saved game the disk fails to read (EIO) is no missing game: its flushed
// copy, whole, is taken instead, and the game kept at the end is that one.
TEST(HomeProgram, ASavedGameThatCannotBeReadGivesWayToItsCopy) {
    Home home;
    plantGameOf146(home);
    const fs::path file = home.cache() / kSavedGameFile;
    std::string copy = plat::readSmallFile(file, 1 << 20).value();
    copy.replace(0, 3, "136");
    std::ofstream(plat::flushedCopyOf(file.string()), std::ios::binary) << copy;
    QProcessEnvironment env =
        onFailingDisk(home.environment(), QString(kSavedGameFile) + "$", "open");
    env.insert("PONTIVAR_HELD_FAIL_MS", "0");
    QProcess game;
    game.setProcessEnvironment(env);
    blockRequestsInChild(game);
    game.start(PONTIVAR_GAME, {});
    ASSERT_TRUE(game.waitForStarted(kPatienceMs));
    ASSERT_EQ(kill(static_cast<pid_t>(game.processId()), SIGTERM), 0);
    ASSERT_TRUE(finishes(game));
    const std::string said = errorOutput(game);
    EXPECT_EQ(game.exitCode(), 128 + SIGTERM) << said;
    const std::string kept = plat::readSmallFile(file, 1 << 20).value_or("");
    EXPECT_EQ(kept.substr(0, kept.find_first_of("\r\n")), "136") << kept << said;
}

}  // namespace
