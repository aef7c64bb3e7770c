// The real program's saved files survive what runs nothing of it: a power
// cut after a save, a kill in the middle of a round.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/saved_files.h"
#include "platform/files/file_read.h"
#include "platform/files/file_write.h"
#include "real_program.h"

namespace {

namespace fs = std::filesystem;
using namespace real_program;

// The first line of a system call trace from line `from` on that holds
// `text`; past the end when none does.
size_t traceLine(const std::vector<std::string>& lines, size_t from, const std::string& text) {
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos) return i;
    }
    return lines.size();
}

// A call that another thread's call interrupted in the trace is written as
// "PID call(... <unfinished ...>" and later "PID <... call resumed>...": each
// is made whole again on its first line, so that a call and its result are read
// together whichever of the writer's threads made it.
void joinResumedCalls(std::vector<std::string>& lines) {
    const std::string unfinished = " <unfinished ...>";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].ends_with(unfinished)) continue;
        const std::string pid = lines[i].substr(0, lines[i].find(' ') + 1);
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const size_t resumed = lines[j].find(" resumed>");
            if (!lines[j].starts_with(pid) || resumed == std::string::npos) continue;
            lines[i].resize(lines[i].size() - unfinished.size());
            // The result comes padded to a column: ")        = 0".
            std::string rest = lines[j].substr(resumed + std::string(" resumed>").size());
            const size_t equals = rest.find(" = ");
            if (equals != std::string::npos) {
                const size_t end = rest.find_last_not_of(' ', equals);
                rest = rest.substr(0, end + 1) + rest.substr(equals);
            }
            lines[i] += rest;
            lines[j].clear();
            break;
        }
    }
}

// A rename is on the disk only once its folder is: each saved file is
// renamed into place and then its folder flushed, so that a power cut after
// the save cannot bring the old game back.
TEST(ProgramKept, EachSaveIsFlushedWithItsFolder) {
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty()) GTEST_SKIP() << "no strace";
    Home home;
    plantGameOf146(home);
    const fs::path trace = home.cacheHome() / "trace";
    QProcess game;
    QProcessEnvironment env = home.environment();
    // A sanitizer build's leak check stops the program with ptrace, which the
    // tracer holds already.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    game.setProcessEnvironment(env);
    // The request waits, blocked, until the game takes requests up.
    blockRequestsInChild(game);
    // -D keeps the game this process's own child, so the request reaches it.
    game.start(strace, {"-D", "-f", "-o", QString::fromStdString(trace.string()), "-e",
                        "trace=openat,rename,renameat,renameat2,fsync", PONTIVAR_GAME});
    ASSERT_TRUE(game.waitForStarted(kPatienceMs));
    ASSERT_EQ(kill(static_cast<pid_t>(game.processId()), SIGTERM), 0);
    ASSERT_TRUE(finishes(game)) << "the game hung: " << errorOutput(game);
    EXPECT_EQ(game.exitCode(), 128 + SIGTERM) << errorOutput(game);
    // The tracer writes the end of the trace after the game has gone.
    QElapsedTimer waited;
    waited.start();
    std::string text;
    while ((text = plat::readSmallFile(trace, 1 << 24).value_or("")).find("+++ exited") ==
           std::string::npos) {
        ASSERT_LT(waited.elapsed(), kPatienceMs) << "the trace never ended";
        QThread::msleep(20);
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    joinResumedCalls(lines);

    const std::string folder = "\"" + home.cache().string() + "\"";
    for (const char* name : {kSavedGameFile, kPreferencesFile}) {
        SCOPED_TRACE(name);
        const std::string file = "\"" + (home.cache() / name).string() + "\"";
        const size_t renamed = traceLine(lines, 0, file + ") = 0");
        ASSERT_LT(renamed, lines.size()) << "never renamed into place:\n" << text;
        const size_t opened = traceLine(lines, renamed, folder + ", O_RDONLY");
        ASSERT_LT(opened, lines.size()) << "the folder was not opened after the rename";
        const size_t equals = lines[opened].rfind("= ");
        ASSERT_NE(equals, std::string::npos) << lines[opened];
        const std::string fd = lines[opened].substr(equals + 2);
        EXPECT_LT(traceLine(lines, opened, "fsync(" + fd), lines.size())
            << "the folder was not flushed:\n"
            << text;
    }
}

// A kill runs nothing of the program: the game it leaves is the one kept
// once the opening deal was dealt, with the bets as they stood and the cards
// dealt gone from the shoe, so that the next start never deals them again.
TEST(ProgramKept, AKillAfterTheDealLeavesTheDealtCardsBehind) {
    TypingDisplay x;
    if (!x.missing.empty()) GTEST_SKIP() << x.missing;
    Home home;
    plantGameOf146(home);
    // One player at European rules, the deal neither animated nor sounded:
    // it takes no time to say.
    std::string error;
    ASSERT_TRUE(plat::writeWholeFile(home.cache() / kPreferencesFile,
                                     "1\r\n1\r\n0\r\n0\r\n1\r\n0\r\n1\r\n", error))
        << error;
    const fs::path file = home.cache() / kSavedGameFile;
    const std::optional<std::string> planted = plat::readSmallFile(file, 1 << 20);

    QProcess game;
    const QProcessEnvironment env = onDisplay(home, x.display);
    startTyped(game, env, x);
    if (HasFatalFailure()) return;
    QElapsedTimer waited;
    waited.start();
    // Enter resumes the game, Enter at the bets deals: pressed now and then
    // until the deal is on the disk, and killed at once. (An Enter that comes
    // after the deal chooses nothing: no choice is selected yet.) Each card
    // is kept as it is taken, so the cards before the last come first.
    const auto dealKept = [&] {
        TableState kept;
        const std::optional<std::string> text = plat::readSmallFile(file, 1 << 20);
        return text != planted && text.has_value() && readSavedGame(*text, kept) &&
               kept.shoePosition >= 7 + 3;
    };
    while (!dealKept()) {
        ASSERT_LT(waited.elapsed(), kPatienceMs) << "never kept: " << errorOutput(game);
        ASSERT_EQ(game.state(), QProcess::Running) << errorOutput(game);
        typeKey(x.typer, env, "Return");
        if (HasFatalFailure()) return;
        for (int i = 0; i < 20 && !dealKept(); ++i) {
            QThread::msleep(50);
        }
    }
    ASSERT_EQ(kill(static_cast<pid_t>(game.processId()), SIGKILL), 0);
    ASSERT_TRUE(finishes(game));

    const std::optional<std::string> kept = plat::readSmallFile(file, 1 << 20);
    ASSERT_TRUE(kept.has_value());
    TableState table;
    ASSERT_TRUE(readSavedGame(*kept, table)) << "the next start would not offer it";
    EXPECT_EQ(table.chips[1], 146) << "the chips as before the round";
    EXPECT_EQ(table.bet[1], 10);
    // 8s and 10s to the hand, 9s to the European dealer.
    EXPECT_EQ(table.shoePosition, 7 + 3);
}

}  // namespace
