// Leaving never hangs on a disk that does not answer: the player is told in
// a while and chooses, a request to end waits a few seconds at most, and
// nothing the game asked for meanwhile undoes what the player asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

#include "flow/saved_files.h"
#include "held_disk.h"
#include "platform/files/file_keeper_thread.h"
#include "player_folder.h"
#include "timed_disk.h"

namespace {

namespace fs = std::filesystem;

// A writer that never returns, without a thread: everything handed over is
// noted and none of it written, and every wait for it runs out at once, as
// if its time had passed.
struct SilentDisk : plat::FileKeeper {
    void keep(plat::KeepRequest request) override { handed.push_back(std::move(request)); }
    bool waitUntilPlaced(int milliseconds) override {
        return waitUntilOnDisk(milliseconds).onDisk();
    }
    plat::KeptState waitUntilOnDisk(int milliseconds) override {
        waits.push_back(milliseconds);
        return still;
    }
    plat::KeptState state() const override { return still; }

    std::vector<plat::KeepRequest> handed;
    std::vector<int> waits;
    // What it is still at.
    plat::KeptState still = [] {
        plat::KeptState files;
        files.placing = true;
        return files;
    }();
};

constexpr const char* kStillSaving = "The game is still being saved. Please wait.";
constexpr const char* kNoAnswer = "The game could not be saved: the disk does not answer.";

using Leaving = PlayerFolderTest;

// F12 and a close on a disk that never answers: the player is told so about
// ten seconds on, and the notice's keys do what it says, the writing going
// on behind.
TEST_F(Leaving, ADiskThatNeverAnswersIsToldInAWhileAndTheNoticeDecides) {
    const struct {
        const char* how;
        bool byClose;
        int answer;  // the key after the notice; 0 closes again
        bool leaves;
    } cases[] = {
        {"F12, then F12 again", false, vk::F12, true},
        {"a close, then another", true, 0, true},
        {"F12, then another key", false, vk::Space, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove(dir / kSavedGameFile);
        HeldKeeper held(settings);
        HeldDisk& disk = held.disk;
        plat::FileKeeperThread& keeper = held.keeper;
        auto h = startOn(keeper);
        // A wait without a bound is let go a minute on, and fails below.
        secondPerPause(*h, [&] {
            if (h->host.elapsedSeconds > 60) disk.release();
        });
        const size_t before = h->transcript.size();
        const double start = h->host.elapsedSeconds;
        if (c.byClose) {
            EXPECT_FALSE(h->form->Form_QueryUnload());
        } else {
            h->key(vk::F12);
        }
        ASSERT_FALSE(h->ended());
        EXPECT_NEAR(h->host.elapsedSeconds - start, 10, 1)
            << "told at the bound, not before, not long after";
        const std::string offer =
            c.byClose
                ? " Close the window again to leave without saving, or press any key to go on."
                : " Press function key F 12 again to leave without saving, or any other key "
                  "to go on.";
        EXPECT_EQ(h->transcript.texts("say", before),
                  (std::vector<std::string>{kStillSaving, kNoAnswer + offer}));
        ASSERT_EQ(h->confirm.notices.size(), 1u);
        EXPECT_TRUE(h->confirm.notices[0].starts_with(kNoAnswer + offer + "\n\n"));

        if (c.answer == 0) {
            EXPECT_TRUE(h->form->Form_QueryUnload());
        } else {
            h->key(c.answer);
        }
        ASSERT_EQ(h->ended(), c.leaves);
        if (c.leaves) {
            EXPECT_EQ(h->transcript.texts("say-sync").back(),
                      "Leaving the programme without saving. Goodbye.");
            EXPECT_FALSE(fs::exists(dir / kSavedGameFile));
            continue;
        }
        // Played on, the game is on the disk once the disk answers.
        disk.release();
        ASSERT_TRUE(keeper.waitUntilPlaced(-1));
        EXPECT_EQ(readFile(dir / kSavedGameFile), savedGameText(h->form->table));
    }
}

// Asked to end while F12 waits: the wait gives way at once, with nothing
// said to a player who is going, and the end waits only as long as it is
// given for the disk.
TEST_F(Leaving, ARequestToEndCutsTheWaitShort) {
    SilentDisk disk;
    auto h = startOn(disk);
    const double start = h->host.elapsedSeconds;
    secondPerPause(*h, [&] {
        if (h->host.elapsedSeconds - start >= 3) h->host.endAsked = true;
    });
    const size_t before = h->transcript.size();
    h->key(vk::F12);
    EXPECT_FALSE(h->ended()) << "the end is the program's";
    EXPECT_NEAR(h->host.elapsedSeconds - start, 3, 0.5);
    EXPECT_EQ(h->transcript.texts("say", before), std::vector<std::string>{kStillSaving});
    EXPECT_TRUE(h->confirm.notices.empty());

    disk.waits.clear();
    const Blackjack::SaveOutcome saved = h->form->Form_Unload(3000);
    EXPECT_EQ(saved.notice, kNoAnswer);
    EXPECT_EQ(disk.waits, std::vector<int>{3000}) << "the end's bound, and no more";
}

// A disk that answers just as a wait runs out (in the last pause of F12's
// ten seconds, or right after an end's wait) is told as the look that ended
// the wait saw it, never as the voice settings' store: answered in time, the
// player leaves as ever; seen at work, the game is what did not answer.
TEST_F(Leaving, ADiskAnsweringAsTheWaitRunsOutIsToldAsTheWaitSawIt) {
    {
        SCOPED_TRACE("F12, the disk answering in the last pause of its ten seconds");
        TimedDisk disk;
        auto h = startOn(disk);
        disk.clock = &h->host.elapsedSeconds;
        disk.busyUntil = TimedDisk::kForEver;
        const double start = h->host.elapsedSeconds;
        secondPerPause(*h, [&] {
            if (h->host.elapsedSeconds - start >= 10) disk.busyUntil = 0;
        });
        const size_t before = h->transcript.size();
        h->key(vk::F12);
        EXPECT_TRUE(h->confirm.notices.empty()) << h->confirm.notices[0];
        EXPECT_TRUE(h->ended());
        const std::vector<std::string> said = h->transcript.texts("say-sync", before);
        EXPECT_EQ(said.empty() ? "" : said.back(),
                  "Leaving the programme and returning to Windows. Goodbye.");
    }
    {
        SCOPED_TRACE("an end, the disk answering just after its wait");
        TimedDisk disk;
        auto h = startOn(disk);
        disk.clock = &h->host.elapsedSeconds;
        disk.busyUntil = TimedDisk::kForEver;
        disk.answersAfterTheWait = true;
        EXPECT_EQ(h->form->Form_Unload(3000).notice, kNoAnswer);
        EXPECT_EQ(disk.waits, std::vector<int>{3000}) << "one wait, one look";
    }
}

// Shift+F12 hands over both files empty: a save request of the desktop that
// comes while that waits on the disk, or while its failure is told, and an
// end asked for while it waits, keep them empty too. Once the player goes
// on, the game is kept again.
TEST_F(Leaving, NothingMeanwhileUndoesShiftF12) {
    // The files of each request handed over, the fault log's lines left out.
    auto saves = [](const SilentDisk& disk) {
        std::vector<plat::KeepRequest> files;
        std::copy_if(disk.handed.begin(), disk.handed.end(), std::back_inserter(files),
                     [](const plat::KeepRequest& r) { return !r.files.empty(); });
        return files;
    };
    auto allEmpty = [&](const SilentDisk& disk) {
        for (const plat::KeepRequest& request : saves(disk)) {
            ASSERT_EQ(request.files.size(), 2u);
            for (const plat::FileText& file : request.files) EXPECT_EQ(file.bytes, "") << file.path;
        }
    };
    {
        SCOPED_TRACE("a save request in the wait, and while the failure is told");
        SilentDisk disk;
        auto h = startOn(disk);
        bool asked = false;
        secondPerPause(*h, [&] {
            if (asked) return;
            asked = true;
            h->form->Form_Unload(3000);
        });
        h->key(vk::F12, 1);
        ASSERT_TRUE(asked);
        ASSERT_FALSE(h->ended());
        h->form->Form_Unload(3000);
        ASSERT_EQ(saves(disk).size(), 3u)
            << "Shift+F12's, and a save request's in the wait and after";
        allEmpty(disk);

        h->key(vk::Space);
        ASSERT_FALSE(h->ended());
        h->form->Form_Unload(3000);
        const std::vector<plat::FileText> last = saves(disk).back().files;
        const auto game = std::find_if(last.begin(), last.end(), [&](const plat::FileText& f) {
            return f.path == (dir / kSavedGameFile).string();
        });
        ASSERT_NE(game, last.end());
        EXPECT_EQ(game->bytes, savedGameText(h->form->table));
    }
    {
        SCOPED_TRACE("a request to end in the wait");
        SilentDisk disk;
        auto h = startOn(disk);
        secondPerPause(*h, [&] { h->host.endAsked = true; });
        h->key(vk::F12, 1);
        ASSERT_TRUE(h->host.endAsked);
        ASSERT_FALSE(h->ended()) << "the end is the program's";
        EXPECT_EQ(h->form->Form_Unload(3000).notice,
                  "The saved game could not be emptied: the disk does not answer.");
        ASSERT_EQ(saves(disk).size(), 2u);
        allEmpty(disk);
    }
}

// The waits run on a clock that is never set: the time of day put forward
// or back while F12 waits on the disk neither cuts the wait short nor
// stretches it.
TEST_F(Leaving, AClockSetMeanwhileChangesNoWait) {
    for (const double jump : {-3600.0, 3600.0, -86000.0}) {
        SCOPED_TRACE(jump);
        SilentDisk disk;
        auto h = startOn(disk);
        const double start = h->host.elapsedSeconds;
        bool set = false;
        secondPerPause(*h, [&] {
            if (!set) h->host.timerSeconds += jump;
            set = true;
        });
        h->key(vk::F12);
        EXPECT_NEAR(h->host.elapsedSeconds - start, 10, 1);
        EXPECT_EQ(h->transcript.texts("say").back().rfind(kNoAnswer, 0), 0u);
    }
}

// The voice settings' store may lie on another disk than the game's folder:
// when it alone does not answer, the player hears that of the settings, not
// of the game, and may leave without them; the game's folder is not named.
TEST_F(Leaving, ASettingsStoreThatDoesNotAnswerIsToldAsTheSettings) {
    SilentDisk disk;
    disk.still = {};
    disk.still.storing = true;
    auto h = startOn(disk);
    secondPerPause(*h);
    const size_t before = h->transcript.size();
    h->key(vk::F12);
    ASSERT_FALSE(h->ended());
    const std::string notice =
        "The voice settings could not be stored: the disk does not answer. Press function key F "
        "12 again to leave without saving the voice settings, or any other key to go on.";
    EXPECT_EQ(h->transcript.texts("say", before), (std::vector<std::string>{kStillSaving, notice}));
    ASSERT_EQ(h->confirm.notices.size(), 1u);
    EXPECT_EQ(h->confirm.notices[0].find(dir.string()), std::string::npos) << h->confirm.notices[0];
    EXPECT_NE(h->confirm.notices[0].find("memory:Tovrik"), std::string::npos)
        << h->confirm.notices[0];
    h->key(vk::F12);
    ASSERT_TRUE(h->ended());
    EXPECT_EQ(h->transcript.texts("say-sync").back(),
              "Leaving the programme without saving the voice settings. Goodbye.");
}

// Once a save is handed to a writer that does not answer, the game's own
// thread writes nothing: the notice's log line goes to the writer too, and
// the player hears the notice at its time.
TEST_F(Leaving, TheNoticeIsLoggedThroughTheWriter) {
    SilentDisk disk;
    auto h = startOn(disk);
    secondPerPause(*h);
    h->key(vk::F12);
    ASSERT_EQ(h->confirm.notices.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "pontivar.log"));
    std::vector<plat::FaultLine> lines;
    for (const plat::KeepRequest& r : disk.handed) {
        lines.insert(lines.end(), r.faults.begin(), r.faults.end());
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].what, "saving");
    EXPECT_EQ(lines[0].log, (dir / "pontivar.log").string());
    EXPECT_NE(lines[0].message.find("the disk does not answer"), std::string::npos);
}

// A flush of an older text that failed (the copy's place taken for a
// moment) and ended after F12's text was put in place tells nothing of that
// text: once F12's is on the disk, the player leaves without a notice.
TEST_F(Leaving, APassingFailureThenAGoodSaveLeavesWithoutANotice) {
    const fs::path game = dir / kSavedGameFile;
    const fs::path copy = plat::flushedCopyOf(game.string());
    fs::create_directories(copy / "inside");
    HeldDisk disk;
    plat::FileKeeperThread::Steps steps = plat::FileKeeperThread::diskSteps(settings);
    bool troubled = true;
    steps.flush = [&, flush = steps.flush](const plat::KeepRequest& request,
                                           plat::KeptState& state) {
        disk.write(request);
        flush(request, state);
        // The disk's passing trouble is over.
        if (std::exchange(troubled, false)) fs::remove_all(copy);
    };
    plat::FileKeeperThread keeper(std::move(steps));
    auto h = startOn(keeper);
    // A round's keep, whose flush the disk holds.
    keeper.keep({{{game.string(), "an older game"}}, {}, {}});
    disk.waitUntilBegun(1);
    secondPerPause(*h, [&] { disk.release(); });
    h->key(vk::F12);
    ASSERT_TRUE(h->ended()) << h->transcript.texts("say").back();
    EXPECT_TRUE(h->confirm.notices.empty()) << h->confirm.notices[0];
    EXPECT_EQ(readFile(copy), readFile(game)) << "F12's game is on the disk";
}

}  // namespace
