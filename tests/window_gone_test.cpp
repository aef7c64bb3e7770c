// The real program whose window another program on the display destroys
// (as `xdotool windowclose` does) ends as a close that cannot ask: the game
// kept silently, the status 0, the disk given a few seconds at most.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <optional>
#include <string>

#include "flow/saved_files.h"
#include "platform/files/file_read.h"
#include "real_program.h"

namespace {

using namespace real_program;

std::optional<std::string> savedGame(const Home& home) {
    return plat::readSmallFile(home.cache() / kSavedGameFile, 1 << 20);
}

TEST(WindowGone, TheProgramEndsKeepingWhatItCan) {
    TypingDisplay x;
    if (!x.missing.empty()) GTEST_SKIP() << x.missing;
    const struct {
        const char* disk;
        bool answers;
    } cases[] = {
        {"a disk that answers", true},
        // A close would wait for it and then ask the player, who has no
        // window left to answer in.
        {"a disk that does not answer", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk);
        Home home;
        plantGameOf146(home);
        const std::optional<std::string> planted = savedGame(home);
        QProcessEnvironment env = onDisplay(home, x.display);
        if (!c.answers) env = onHeldDisk(env, home.cacheHome() / "held");
        QProcess game;
        QString id;
        startShown(game, env, x.display, &id);
        if (HasFatalFailure()) return;
        destroyWindow(x.typer, x.display, id);
        if (HasFatalFailure()) return;

        ASSERT_TRUE(finishes(game)) << "the game ran on without its window";
        const std::string said = errorOutput(game);
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << said;
        EXPECT_EQ(game.exitCode(), 0) << said;
        const std::optional<std::string> kept = savedGame(home);
        ASSERT_TRUE(kept.has_value());
        if (c.answers) {
            EXPECT_NE(kept, planted) << "the game was not written again";
            EXPECT_NE(kept->find("\r\n"), std::string::npos) << *kept;
            TableState table;
            ASSERT_TRUE(readSavedGame(*kept, table)) << *kept;
            EXPECT_EQ(table.chips[1], 146);
            EXPECT_EQ(said.find("could not"), std::string::npos) << said;
        } else {
            EXPECT_EQ(kept, planted) << "the old game is left as it was";
            EXPECT_NE(said.find("The game could not be saved: the disk does not answer."),
                      std::string::npos)
                << said;
        }
    }
}

}  // namespace
