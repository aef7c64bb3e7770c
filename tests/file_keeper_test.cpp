// The saved files are written beside the game: handing them over never waits
// on the disk, a newer text of a file takes the place of one not yet written,
// and whoever must see them on the disk can wait for it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "harness/fakes.h"
#include "held_disk.h"
#include "platform/files/file_keeper_thread.h"
#include "player_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(FileKeeper, KeepsNeverQueueBehindASlowDisk) {
    HeldDisk disk;
    {
        plat::FileKeeperThread keeper(
            [&](const plat::KeepRequest& r, plat::KeptState&) { disk.write(r); });
        keeper.keep({{{"a", "1"}}, {}});
        // Taken up by the writer, which now waits on the disk; what follows waits for it.
        keeper.keep({{{"a", "2"}, {"b", "1"}}, {{"App", "S", "Voice", "1"}}});
        keeper.keep({{{"a", "3"}}, {{"App", "S", "Voice", "2"}}});
        EXPECT_FALSE(keeper.waitUntilKept(0));
        disk.release();
        EXPECT_TRUE(keeper.waitUntilKept(-1));
        // Ending writes what is still handed over.
        keeper.keep({{{"c", "1"}}, {}});
    }
    // The first request may have been taken before the next came: the newest
    // text of each file is the last written, and nothing is lost.
    ASSERT_GE(disk.written.size(), 2u);
    ASSERT_LE(disk.written.size(), 3u);
    const plat::KeepRequest& merged = disk.written[disk.written.size() - 2];
    std::map<std::string, std::string> files;
    for (const auto& request : disk.written) {
        for (const auto& f : request.files) files[f.path] = f.bytes;
    }
    EXPECT_EQ(files, (std::map<std::string, std::string>{{"a", "3"}, {"b", "1"}, {"c", "1"}}));
    ASSERT_EQ(merged.settings.size(), 1u);
    EXPECT_EQ(merged.settings[0].value, "2");
    EXPECT_EQ(disk.written.back().files.size(), 1u);
}

using FileKeeperFiles = PlayerFolderTest;

TEST_F(FileKeeperFiles, TellWhatCouldNotBeWrittenAndWhy) {
    const fs::path blocked = dir / "game";
    fs::create_directories(blocked / "inside");
    plat::FileKeeperThread keeper(settings);
    keeper.keep({{{blocked.string(), "x"}, {(dir / "prefs").string(), "y"}},
                 {{"Tovrik", "R58", "Voice", "3"}}});
    ASSERT_TRUE(keeper.waitUntilKept(-1));
    const plat::KeptState state = keeper.state();
    const plat::WriteOutcome& game = state.files.at(blocked.string());
    EXPECT_FALSE(game.written);
    EXPECT_EQ(game.errorNumber, EISDIR);
    EXPECT_EQ(game.error, "cannot write " + blocked.string() + ": " + std::strerror(EISDIR));
    EXPECT_TRUE(state.files.at((dir / "prefs").string()).written);
    EXPECT_EQ(readFile(dir / "prefs"), "y");
    EXPECT_TRUE(state.settingsStored);
    EXPECT_EQ(settings.values.at("Tovrik/R58/Voice"), "3");
}

}  // namespace
