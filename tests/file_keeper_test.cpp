// The saved files are written beside the game: handing them over never waits
// on the disk, a newer text of a file takes the place of one not yet written,
// and whoever must see them on the disk can wait for it. The newest text is
// put in place first, flushed after: a flush, however slow, never holds back
// the next placing, and the last flushed copy stays beside it until then.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "harness/fakes.h"
#include "held_disk.h"
#include "platform/files/file_keeper_thread.h"
#include "player_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(FileKeeper, KeepsNeverQueueBehindASlowDisk) {
    HeldDisk disk;
    std::vector<std::string> voices;
    {
        plat::FileKeeperThread keeper(plat::FileKeeperThread::Steps{
            [&](const plat::KeepRequest& r, plat::KeptState&) { disk.write(r); },
            {},
            [&](const plat::KeepRequest& r, plat::KeptState&) {
                for (const auto& v : r.settings) voices.push_back(v.value);
            }});
        keeper.keep({{{"a", "1"}}, {}, {}});
        // Taken up by the writer, which now waits on the disk; what follows waits for it.
        keeper.keep({{{"a", "2"}, {"b", "1"}}, {{"App", "S", "Voice", "1"}}, {}});
        keeper.keep({{{"a", "3"}}, {{"App", "S", "Voice", "2"}}, {}});
        EXPECT_FALSE(keeper.waitUntilPlaced(0));
        disk.release();
        EXPECT_TRUE(keeper.waitUntilPlaced(-1));
        // Ending writes what is still handed over.
        keeper.keep({{{"c", "1"}}, {}, {}});
    }
    // The writer may have taken the first request before the next came, or
    // the first two together: the newest text of each file is the last
    // written, and nothing is lost. The settings' newest value is stored last.
    ASSERT_LE(disk.written.size(), 4u);
    std::map<std::string, std::string> files;
    for (const auto& request : disk.written) {
        EXPECT_TRUE(request.settings.empty()) << "the settings have a store of their own";
        for (const auto& f : request.files) files[f.path] = f.bytes;
    }
    EXPECT_EQ(files, (std::map<std::string, std::string>{{"a", "3"}, {"b", "1"}, {"c", "1"}}));
    ASSERT_FALSE(voices.empty());
    EXPECT_LE(voices.size(), 2u);
    EXPECT_EQ(voices.back(), "2");
    EXPECT_EQ(disk.written.back().files.size(), 1u);
}

// Waits until `done` holds, polling; only a hang takes the whole while.
bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 4000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

using FileKeeperFiles = PlayerFolderTest;

TEST_F(FileKeeperFiles, TellWhatCouldNotBeWrittenAndWhy) {
    const fs::path blocked = dir / "game";
    fs::create_directories(blocked / "inside");
    plat::FileKeeperThread keeper(settings);
    keeper.keep({{{blocked.string(), "x"}, {(dir / "prefs").string(), "y"}},
                 {{"Tovrik", "R58", "Voice", "3"}},
                 {}});
    ASSERT_TRUE(keeper.waitUntilOnDisk(-1).onDisk());
    const plat::KeptState state = keeper.state();
    EXPECT_FALSE(state.placing);
    EXPECT_FALSE(state.flushing);
    EXPECT_FALSE(state.storing);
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
        ASSERT_TRUE(keeper.waitUntilPlaced(10000));
        EXPECT_TRUE(keeper.placed());
        EXPECT_EQ(readFile(game), text);
        EXPECT_FALSE(fs::exists(copy));
    }
    EXPECT_FALSE(keeper.waitUntilOnDisk(0).onDisk());
    flushing.release();
    ASSERT_TRUE(keeper.waitUntilOnDisk(-1).onDisk());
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
    ASSERT_TRUE(keeper.waitUntilPlaced(10000));
    EXPECT_EQ(readFile(game), "");
    EXPECT_FALSE(fs::exists(copy)) << "a kill now would find the old game beside the empty file";
    flushing.release();
    ASSERT_TRUE(keeper.waitUntilOnDisk(-1).onDisk());
    EXPECT_EQ(readFile(game), "");
    EXPECT_FALSE(fs::exists(copy));
    // Nothing half-written is left beside them either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A game file kept on a disk that holds each rename of the flushed copy
// until let go (a network disk whose metadata is slow), its other calls
// going at once, in the order they are noted.
class HeldRename : public FileKeeperFiles {
protected:
    ~HeldRename() override { renaming.release(); }
    // The calls let through so far, in their order.
    std::vector<plat::DiskCall> callsMade() {
        std::lock_guard lock(callsMutex);
        return calls;
    }
    static ptrdiff_t indexOf(const std::vector<plat::DiskCall>& calls, plat::DiskCall call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    }

    HeldDisk renaming;
    std::mutex callsMutex;
    std::vector<plat::DiskCall> calls;
    plat::FileKeeperThread keeper{plat::FileKeeperThread::diskSteps(
        settings,
        [this, hold = holdingCall(plat::DiskCall::RenameCopy, renaming)](plat::DiskCall call) {
            hold(call);
            std::lock_guard lock(callsMutex);
            calls.push_back(call);
        })};
    const fs::path game = dir / "game";
    const fs::path copy = plat::flushedCopyOf(game.string());
};

// However long the copy's rename takes, each newer text is put in place at
// once, and the words that wait for it go on safely; the copy follows once
// the disk answers.
TEST_F(HeldRename, APlacingNeverWaitsForIt) {
    keeper.keep({{{game.string(), "1"}}, {}, {}});
    renaming.waitUntilBegun(1);
    for (const char* text : {"2", "3"}) {
        SCOPED_TRACE(text);
        keeper.keep({{{game.string(), text}}, {}, {}});
        // Far longer than a placing takes; a placing behind the rename would never come.
        ASSERT_TRUE(keeper.waitUntilPlaced(10000));
        EXPECT_EQ(readFile(game), text);
        EXPECT_FALSE(fs::exists(copy));
    }
    EXPECT_TRUE(keeper.state().flushing);
    renaming.release();
    ASSERT_TRUE(keeper.waitUntilOnDisk(-1).onDisk());
    EXPECT_EQ(readFile(copy), "3");
    const plat::WriteOutcome outcome = keeper.state().files.at(game.string());
    EXPECT_TRUE(outcome.written) << outcome.error;
}

// The files emptied while the copy of an older text is being renamed in: the
// emptying waits for the rename to end, then takes the copy away, then
// empties the file. Taken away first, the copy would come back with the
// rename, and the emptied game with it at the next start.
TEST_F(HeldRename, AnEmptyingWaitsForItThenTakesTheCopyAway) {
    std::ofstream(copy, std::ios::binary) << "old";
    keeper.keep({{{game.string(), "1"}}, {}, {}});
    renaming.waitUntilBegun(1);
    keeper.keep({{{game.string(), ""}}, {}, {}});
    // Time for an emptying that did not wait to show itself; one that waits
    // never ends under a held rename.
    EXPECT_FALSE(keeper.waitUntilPlaced(100)) << "the emptying went on under the rename";
    EXPECT_EQ(readFile(game), "1");
    EXPECT_EQ(readFile(copy), "old");
    renaming.release();
    ASSERT_TRUE(keeper.waitUntilOnDisk(10000).onDisk());
    EXPECT_EQ(readFile(game), "");
    EXPECT_FALSE(fs::exists(copy)) << "the rename brought the copy back";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    const plat::WriteOutcome outcome = keeper.state().files.at(game.string());
    EXPECT_TRUE(outcome.written) << outcome.error;
    const std::vector<plat::DiskCall> made = callsMade();
    const ptrdiff_t renamed = indexOf(made, plat::DiskCall::RenameCopy);
    const ptrdiff_t removed = indexOf(made, plat::DiskCall::RemoveCopy);
    ASSERT_LT(removed, std::ssize(made));
    EXPECT_LT(renamed, removed) << "the copy was taken away under the rename";
    EXPECT_NE(std::find(made.begin() + removed, made.end(), plat::DiskCall::PlaceFile), made.end())
        << "the file was emptied before its copy went";
}

// How a file went is told by its newest text: the failure of an older text's
// flush, ending after a newer text was put in place, is no news of it.
TEST_F(HeldRename, AnOlderTextsFailureNeverHidesANewerOnesOutcome) {
    // The copy's rename fails while a folder stands in its place.
    fs::create_directories(copy / "inside");
    keeper.keep({{{game.string(), "1"}}, {}, {}});
    renaming.waitUntilBegun(1);
    keeper.keep({{{game.string(), "2"}}, {}, {}});
    ASSERT_TRUE(keeper.waitUntilPlaced(10000));
    EXPECT_TRUE(keeper.state().files.at(game.string()).written);
    renaming.letThrough(1);
    // The flusher at the second text's rename: the first one's has failed.
    renaming.waitUntilBegun(2);
    plat::WriteOutcome outcome = keeper.state().files.at(game.string());
    EXPECT_TRUE(outcome.written) << outcome.error;
    EXPECT_EQ(outcome.error, "");

    fs::remove_all(copy);
    renaming.release();
    ASSERT_TRUE(keeper.waitUntilOnDisk(10000).onDisk());
    outcome = keeper.state().files.at(game.string());
    EXPECT_TRUE(outcome.written) << outcome.error;
    EXPECT_EQ(readFile(copy), "2");
}

// The settings' store may lie on another disk than the game's folder: one
// held for good holds back neither the game's placing nor its flushed copy,
// and a held flush does not hold back the settings.
TEST_F(FileKeeperFiles, TheSettingsAndTheFilesNeverWaitForOneAnother) {
    const fs::path game = dir / "game";
    const fs::path copy = plat::flushedCopyOf(game.string());
    const plat::KeepRequest request{{{game.string(), "1"}}, {{"Tovrik", "R58", "Voice", "3"}}, {}};
    {
        HeldDisk storing;
        plat::FileKeeperThread::Steps steps = plat::FileKeeperThread::diskSteps(settings);
        steps.store = heldBy(std::move(steps.store), storing);
        plat::FileKeeperThread keeper(std::move(steps));
        keeper.keep(request);
        ASSERT_TRUE(keeper.waitUntilPlaced(10000)) << "the placing waited for the settings";
        ASSERT_TRUE(eventually([&] { return !keeper.state().flushing; }))
            << "the flush waited for the settings";
        EXPECT_EQ(readFile(copy), "1");
        const plat::KeptState state = keeper.state();
        EXPECT_TRUE(state.storing);
        EXPECT_FALSE(keeper.waitUntilOnDisk(0).onDisk()) << "leaving waits for the settings too";
        storing.release();
    }
    EXPECT_EQ(settings.values.at("Tovrik/R58/Voice"), "3");

    fs::remove(game);
    fs::remove(copy);
    settings.values.clear();
    HeldDisk flushing;
    plat::FileKeeperThread keeper{
        holdingFlushes(plat::FileKeeperThread::diskSteps(settings), flushing)};
    keeper.keep(request);
    ASSERT_TRUE(eventually([&] { return !keeper.state().storing; }))
        << "the settings waited for the flush";
    EXPECT_EQ(settings.values.at("Tovrik/R58/Voice"), "3");
    ASSERT_TRUE(keeper.waitUntilPlaced(10000));
    EXPECT_TRUE(keeper.state().flushing);
    flushing.release();
}

// How long `wait` took, on a clock the time of day does not move.
std::chrono::steady_clock::duration timed(const std::function<void()>& wait) {
    const auto start = std::chrono::steady_clock::now();
    wait();
    return std::chrono::steady_clock::now() - start;
}

// waitUntilOnDisk() waits its whole bound for a part not given up on, still
// at work, and says so.
::testing::AssertionResult waitsItsBound(plat::FileKeeper& keeper) {
    using std::chrono_literals::operator""ms;
    bool onDisk = true;
    const auto took = timed([&] { onDisk = keeper.waitUntilOnDisk(50).onDisk(); });
    if (took < 50ms) return ::testing::AssertionFailure() << "the wait ended before its bound";
    if (onDisk) return ::testing::AssertionFailure() << "all was said to be on the disk";
    return ::testing::AssertionSuccess();
}

// An end gives up on what does not answer, and on that part of the writing
// alone: a store that hangs keeps the end neither from waiting for the log
// line that tells of it nor, once the store has caught up, from waiting for
// the store again.
TEST_F(FileKeeperFiles, GivingUpSilencesEachPartOnItsOwnUntilItCatchesUp) {
    HeldDisk storing;
    HeldDisk flushing;
    plat::FileKeeperThread::Steps steps = plat::FileKeeperThread::diskSteps(settings);
    steps.store = heldBy(std::move(steps.store), storing);
    steps.flush = heldBy(std::move(steps.flush), flushing);
    plat::FileKeeperThread keeper(std::move(steps));
    const std::unique_ptr<HeldDisk, void (*)(HeldDisk*)> releaseAtEnd(
        &storing, [](HeldDisk* d) { d->release(); });
    const fs::path log = dir / "pontivar.log";

    keeper.keep({{}, {{"Tovrik", "R58", "Voice", "3"}}, {}});
    storing.waitUntilBegun(1);
    keeper.giveUp();
    keeper.keep({{}, {}, {{log.string(), "saving", "the disk does not answer", {}}}});
    // A bound that runs out in full: the flusher, handed its line after the
    // giving up, is waited for.
    EXPECT_TRUE(waitsItsBound(keeper)) << "the flusher was given up on with the store";
    flushing.release();
    bool onDisk = true;
    EXPECT_LT(timed([&] { onDisk = keeper.waitUntilOnDisk(10000).onDisk(); }),
              std::chrono::seconds(5))
        << "the store given up on is waited for";
    EXPECT_FALSE(onDisk) << "the store is still at work";
    EXPECT_NE(readFile(log).find("the disk does not answer"), std::string::npos)
        << "the wait ended before the line was added";
    plat::KeptState state = keeper.state();
    EXPECT_FALSE(state.flushing);
    EXPECT_TRUE(state.storing);

    // Caught up, the store is waited for again.
    storing.letThrough(1);
    ASSERT_TRUE(eventually([&] { return !keeper.state().storing; }));
    EXPECT_TRUE(keeper.waitUntilOnDisk(0).onDisk());
    keeper.keep({{}, {{"Tovrik", "R58", "Voice", "4"}}, {}});
    storing.waitUntilBegun(2);
    EXPECT_TRUE(waitsItsBound(keeper)) << "the store was still given up on";
    storing.letThrough(1);
    EXPECT_TRUE(keeper.waitUntilOnDisk(-1).onDisk());
    EXPECT_EQ(settings.values.at("Tovrik/R58/Voice"), "4");
    state = keeper.state();
    EXPECT_FALSE(state.storing);
    EXPECT_TRUE(state.settingsStored);

    // Given up on, then handed more: it is waited for again, together with
    // the work it was at.
    keeper.keep({{}, {{"Tovrik", "R58", "Voice", "5"}}, {}});
    storing.waitUntilBegun(3);
    keeper.giveUp();
    keeper.keep({{}, {{"Tovrik", "R58", "Voice", "6"}}, {}});
    storing.letThrough(1);
    storing.waitUntilBegun(4);
    EXPECT_TRUE(waitsItsBound(keeper)) << "what came after the giving up was given up on too";
    storing.letThrough(1);
    EXPECT_TRUE(keeper.waitUntilOnDisk(-1).onDisk());
    EXPECT_EQ(settings.values.at("Tovrik/R58/Voice"), "6");
}

// A give-up silences the work in hand, however long the disk holds it, and
// nothing handed over after it: F12's save waiting behind a round's held
// placing is given up on, and Shift+F12's save that follows (the player's
// choice after the notice) has the whole bound of the wait that comes next.
TEST_F(FileKeeperFiles, GivingUpSilencesOnlyTheWorkInHand) {
    HeldKeeper held(settings, holdingPlacings);
    HeldDisk& placing = held.disk;
    plat::FileKeeperThread& keeper = held.keeper;
    const fs::path game = dir / "game";

    keeper.keep({{{game.string(), "a round"}}, {}, {}});
    placing.waitUntilBegun(1);
    keeper.keep({{{game.string(), "F12's"}}, {}, {}});
    keeper.giveUp();
    bool onDisk = true;
    EXPECT_LT(timed([&] { onDisk = keeper.waitUntilOnDisk(10000).onDisk(); }),
              std::chrono::seconds(5))
        << "what was in hand is waited for";
    EXPECT_FALSE(onDisk);
    keeper.keep({{{game.string(), ""}}, {}, {}});
    EXPECT_TRUE(waitsItsBound(keeper)) << "the save handed over after the give-up was given up on";
    placing.release();
    EXPECT_TRUE(keeper.waitUntilOnDisk(10000).onDisk());
    EXPECT_EQ(readFile(game), "");
    EXPECT_FALSE(fs::exists(plat::flushedCopyOf(game.string())));
}

// A write that fails for a while (a folder in the file's place, or in its
// copy's) and then goes through is told as written, with no error left from
// before: the player hears of no failure that has passed.
TEST_F(FileKeeperFiles, AGoodWriteAfterAFailedOneIsToldAsWritten) {
    const fs::path game = dir / "game";
    const fs::path copy = plat::flushedCopyOf(game.string());
    const struct {
        const char* what;
        fs::path blocked;
    } cases[] = {{"the file's placing", game}, {"the copy's flush", copy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(game);
        fs::remove_all(copy);
        fs::create_directories(c.blocked / "inside");
        plat::FileKeeperThread keeper(settings);
        keeper.keep({{{game.string(), "1"}}, {}, {}});
        ASSERT_TRUE(keeper.waitUntilOnDisk(10000).onDisk());
        plat::WriteOutcome outcome = keeper.state().files.at(game.string());
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(outcome.errorNumber, EISDIR);
        EXPECT_EQ(outcome.error,
                  "cannot write " + c.blocked.string() + ": " + std::strerror(EISDIR));

        fs::remove_all(c.blocked);
        keeper.keep({{{game.string(), "2"}}, {}, {}});
        ASSERT_TRUE(keeper.waitUntilOnDisk(10000).onDisk());
        outcome = keeper.state().files.at(game.string());
        EXPECT_TRUE(outcome.written) << outcome.error;
        EXPECT_EQ(outcome.errorNumber, 0);
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(readFile(game), "2");
        EXPECT_EQ(readFile(copy), "2");
    }
}

// The number a file holds; nothing when it is missing or empty.
std::optional<long> numberIn(const fs::path& file) {
    const std::string text = readFile(file);
    if (text.empty()) return std::nullopt;
    return std::stol(text);
}

// Texts of ever higher numbers kept as fast as they come against the real
// disk, each call to it slowed by a short while at random, the files emptied
// now and then: however the placing and the flushing meet, the copy is never
// newer than the file beside it, and no copy from before an emptying comes
// back after it.
TEST_F(FileKeeperFiles, TheCopyIsNeverNewerThanTheFile) {
    constexpr long kTexts = 3000;
    constexpr long kEmptyingEvery = 97;
    const fs::path game = dir / "game";
    const fs::path copy = plat::flushedCopyOf(game.string());
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mutex randomMutex;
    std::mt19937 random(seed);
    auto delay = [&](int most) {
        std::lock_guard lock(randomMutex);
        return std::chrono::microseconds(std::uniform_int_distribution(0, most)(random));
    };
    plat::FileKeeperThread keeper(plat::FileKeeperThread::diskSteps(
        settings, [&](plat::DiskCall) { std::this_thread::sleep_for(delay(300)); }));

    long emptiedAt = 0;
    int copiesSeen = 0;
    int copiesBehind = 0;
    for (long text = 1; text <= kTexts; ++text) {
        SCOPED_TRACE("after text " + std::to_string(text));
        if (text % kEmptyingEvery == 0) {
            keeper.keep({{{game.string(), ""}}, {}, {}});
            ASSERT_TRUE(keeper.waitUntilPlaced(10000));
            emptiedAt = text;
            ASSERT_FALSE(fs::exists(copy)) << "emptied beside a copy";
            continue;
        }
        keeper.keep({{{game.string(), std::to_string(text)}}, {}, {}});
        std::this_thread::sleep_for(delay(100));
        // The copy first: the file, read after it, can only have moved on.
        const std::optional<long> copied = numberIn(copy);
        const std::optional<long> placed = numberIn(game);
        if (!copied) continue;
        ++copiesSeen;
        ASSERT_TRUE(placed) << "a copy of " << *copied << " beside an empty file";
        ASSERT_LE(*copied, *placed);
        ASSERT_GT(*copied, emptiedAt) << "a copy from before the emptying came back";
        if (*copied < *placed) ++copiesBehind;
    }
    ASSERT_TRUE(keeper.waitUntilOnDisk(-1).onDisk());
    EXPECT_EQ(numberIn(game), kTexts);
    EXPECT_EQ(numberIn(copy), kTexts);
    EXPECT_TRUE(keeper.state().files.at(game.string()).written);
    // Nothing half-written is left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    // Whether the flush ever lagged behind the placing, for whoever reads the run.
    RecordProperty("copiesSeen", copiesSeen);
    RecordProperty("copiesBehind", copiesBehind);
}

// Only what was put in place becomes the flushed copy: a text whose placing
// failed (a disk full for a moment) left the older file in place, and a copy
// newer than that file would be passed over by the next start, which takes
// the file whenever it reads whole.
TEST_F(FileKeeperFiles, ATextThatWasNotPlacedIsNeverFlushed) {
    const fs::path game = dir / "game";
    plat::FileKeeperThread::Steps steps = plat::FileKeeperThread::diskSteps(settings);
    steps.place = [place = steps.place](const plat::KeepRequest& r, plat::KeptState& state) {
        for (const plat::FileText& f : r.files) {
            if (f.bytes == "full") {
                state.files[f.path] = {false, ENOSPC, "cannot write " + f.path};
                return;
            }
        }
        place(r, state);
    };
    plat::FileKeeperThread keeper(std::move(steps));
    for (const char* text : {"1", "full"}) {
        keeper.keep({{{game.string(), text}}, {}, {}});
        ASSERT_TRUE(keeper.waitUntilOnDisk(10000).onDisk());
    }
    EXPECT_EQ(readFile(game), "1");
    EXPECT_EQ(readFile(plat::flushedCopyOf(game.string())), "1");
    EXPECT_FALSE(keeper.state().files.at(game.string()).written);
}

// An emptying whose copy cannot be taken away has failed, and says so: the
// file emptied beside its copy would give way to it at the next start, and
// the game the player emptied would be offered again.
TEST_F(FileKeeperFiles, AnEmptyingThatCannotRemoveTheCopyFails) {
    const fs::path game = dir / "game";
    const fs::path copy = plat::flushedCopyOf(game.string());
    std::ofstream(game, std::ios::binary) << "old";
    fs::create_directories(copy / "inside");
    plat::FileKeeperThread keeper(settings);
    keeper.keep({{{game.string(), ""}}, {}, {}});
    ASSERT_TRUE(keeper.waitUntilOnDisk(10000).onDisk());
    const plat::WriteOutcome outcome = keeper.state().files.at(game.string());
    EXPECT_FALSE(outcome.written);
    EXPECT_NE(outcome.errorNumber, 0);
    EXPECT_NE(outcome.error.find(copy.string()), std::string::npos) << outcome.error;
    EXPECT_EQ(readFile(game), "old");
}

}  // namespace
