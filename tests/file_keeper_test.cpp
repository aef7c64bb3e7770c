// The saved files are written beside the game: handing them over never waits
// on the disk, a newer text of a file takes the place of one not yet written,
// and whoever must see them on the disk can wait for it. The newest text is
// put in place first, flushed after: a flush, however slow, never holds back
// the next placing, and the last flushed copy stays beside it until then.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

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
        keeper.keep({{{"a", "1"}}, {}, {}});
        // Taken up by the writer, which now waits on the disk; what follows waits for it.
        keeper.keep({{{"a", "2"}, {"b", "1"}}, {{"App", "S", "Voice", "1"}}, {}});
        keeper.keep({{{"a", "3"}}, {{"App", "S", "Voice", "2"}}, {}});
        EXPECT_FALSE(keeper.waitUntilKept(0));
        disk.release();
        EXPECT_TRUE(keeper.waitUntilKept(-1));
        // Ending writes what is still handed over.
        keeper.keep({{{"c", "1"}}, {}, {}});
    }
    // The writer may have taken the first request before the next came, or
    // the first two together: the newest text of each file is the last
    // written, and nothing is lost. Settings go after the files, in a write
    // of their own, the newest last.
    ASSERT_LE(disk.written.size(), 5u);
    std::map<std::string, std::string> files;
    std::vector<std::string> voices;
    for (const auto& request : disk.written) {
        for (const auto& f : request.files) files[f.path] = f.bytes;
        for (const auto& v : request.settings) voices.push_back(v.value);
    }
    EXPECT_EQ(files, (std::map<std::string, std::string>{{"a", "3"}, {"b", "1"}, {"c", "1"}}));
    ASSERT_FALSE(voices.empty());
    EXPECT_LE(voices.size(), 2u);
    EXPECT_EQ(voices.back(), "2");
    EXPECT_EQ(disk.written.back().files.size(), 1u);
}

using FileKeeperFiles = PlayerFolderTest;

TEST_F(FileKeeperFiles, TellWhatCouldNotBeWrittenAndWhy) {
    const fs::path blocked = dir / "game";
    fs::create_directories(blocked / "inside");
    plat::FileKeeperThread keeper(settings);
    keeper.keep({{{blocked.string(), "x"}, {(dir / "prefs").string(), "y"}},
                 {{"Tovrik", "R58", "Voice", "3"}},
                 {}});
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

// A game file kept on a disk that holds every flush until let go.
class HeldFlush : public FileKeeperFiles {
protected:
    ~HeldFlush() override { flushing.release(); }
    HeldDisk flushing;
    plat::FileKeeperThread keeper{
        holdingFlushes(plat::FileKeeperThread::diskSteps(settings), flushing)};
    const fs::path game = dir / "game";
    const fs::path copy = plat::flushedCopyOf(game.string());
};

// The flush is held by the disk throughout: each newer text is in place all
// the same, and the copy beside it follows once the disk lets go.
TEST_F(HeldFlush, APlacingNeverWaitsBehindIt) {
    for (const char* text : {"1", "2", "3"}) {
        SCOPED_TRACE(text);
        keeper.keep({{{game.string(), text}}, {}, {}});
        // Far longer than a placing takes; a placing behind the flush would never come.
        ASSERT_TRUE(keeper.waitUntilKept(10000));
        EXPECT_TRUE(keeper.placed());
        EXPECT_EQ(readFile(game), text);
        EXPECT_FALSE(fs::exists(copy));
    }
    EXPECT_FALSE(keeper.waitUntilFlushed(0));
    flushing.release();
    ASSERT_TRUE(keeper.waitUntilFlushed(-1));
    EXPECT_EQ(readFile(copy), "3");
    EXPECT_TRUE(keeper.state().files.at(game.string()).written);
}

// F12 with a modifier empties the files: a flush of the old game, under way
// as they are emptied, must not bring its copy back for the next start.
TEST_F(HeldFlush, AnEmptiedFileGetsNoCopyBackFromAFlushUnderWay) {
    std::ofstream(copy, std::ios::binary) << "old";

    keeper.keep({{{game.string(), "new"}}, {}, {}});
    flushing.waitUntilBegun(1);
    keeper.keep({{{game.string(), ""}}, {}, {}});
    ASSERT_TRUE(keeper.waitUntilKept(10000));
    EXPECT_EQ(readFile(game), "");
    EXPECT_FALSE(fs::exists(copy)) << "a kill now would find the old game beside the empty file";
    flushing.release();
    ASSERT_TRUE(keeper.waitUntilFlushed(-1));
    EXPECT_EQ(readFile(game), "");
    EXPECT_FALSE(fs::exists(copy));
    // Nothing half-written is left beside them either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A disk that never answers: the end lets the writer go after its wait, and
// the writer, let go, finishes on what it holds itself once the disk answers.
TEST(FileKeeper, TheEndLetsAHungWriterGo) {
    auto disk = std::make_shared<HeldDisk>();
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> stillHeld = held;
    auto keeper = std::make_unique<plat::FileKeeperThread>(plat::FileKeeperThread::Steps{
        [disk, held](const plat::KeepRequest& r, plat::KeptState&) { disk->write(r); },
        [disk, held](const plat::KeepRequest& r, plat::KeptState&) { disk->write(r); }, 50});
    held.reset();
    keeper->keep({{{"a", "1"}}, {{"App", "S", "Voice", "1"}}, {}});
    disk->waitUntilBegun(1);
    const auto start = std::chrono::steady_clock::now();
    keeper.reset();
    const auto ending = std::chrono::steady_clock::now() - start;
    // Only "does not hang": the disk is held for good until released below.
    EXPECT_LT(ending, std::chrono::seconds(20));
    disk->release();
    for (int i = 0; i < 2000 && !stillHeld.expired(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(stillHeld.expired()) << "the writer let go never ended";
    // Let go while the disk held the files: the settings, whose store may be
    // gone with the program, were never touched.
    ASSERT_EQ(disk->written.size(), 1u);
    EXPECT_TRUE(disk->written[0].settings.empty());
}

}  // namespace
