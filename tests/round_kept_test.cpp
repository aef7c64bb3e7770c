// An end that runs no handler (a kill, a crash, a power cut) loses only the
// decisions about the card in play: the game is on the disk, as the unload
// handler would write it, after every card taken and once the round is
// settled, without a word to the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "flow/saved_files.h"
#include "held_disk.h"
#include "platform/files/file_keeper_thread.h"
#include "player_folder.h"
#include "round_fixture.h"

namespace {

namespace fs = std::filesystem;

class RoundKept : public RoundTest {
protected:
    fs::path file(const char* name) const { return fs::path(h->folder()) / name; }
    std::string savedGame() const { return readFile(file(kSavedGameFile)); }
    // The saved game's line of the shoe's position, after the 23 lines before it.
    std::string positionLine() const {
        const std::vector<std::string> lines = splitLines(savedGame());
        return lines.size() > 23 ? lines[23] : std::string();
    }
    // A game started and ticked once, its files kept by `files`.
    void startKeptBy(plat::FileKeeper& files) {
        harness::Options o;
        o.files = &files;
        h = std::make_unique<harness::Harness>(o);
        h->start();
        h->tick();
    }
};

TEST_F(RoundKept, AfterTheDealAndAfterTheSettlement) {
    const struct {
        const char* name;
        Setup setup;
        int dealt;         // cards taken from the shoe by the opening deal
        int chipsSettled;  // the pool once the round is settled
        bool gameOver;
    } cases[] = {
        {"a hand stands and loses",
         {.chips = {100, 100, 100, 100}, .cards = {"10s", "9c", "7h", "10d"}},
         3,
         90,
         false},
        {"the American dealer's blackjack settles the round at once",
         {.european = false, .chips = {100, 100, 100, 100}, .cards = {"9s", "As", "7h", "Kd"}},
         4,
         90,
         false},
        {"the last chips lost end the game",
         {.chips = {10, 100, 100, 100}, .cards = {"10s", "9c", "7h", "10d"}},
         3,
         0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h = std::make_unique<harness::Harness>();
        h->start();
        h->tick();
        fs::remove(file(kSavedGameFile));
        startRound(c.setup);
        const TableState& t = game().table;
        ASSERT_EQ(t.shoePosition, c.dealt);
        // The chips as before the round, the bets as they stand, the shoe moved on.
        EXPECT_EQ(savedGame(), savedGameText(t)) << "not kept once dealt";
        EXPECT_EQ(positionLine(), std::to_string(c.dealt));
        EXPECT_EQ(splitLines(savedGame()).at(0), std::to_string(c.setup.chips[0]));

        // Enter stands on the first choice, or closes the insurance offer.
        if (game().flow.mode == PlayerTurn) {
            choose(1);
        } else {
            h->key(vk::Enter);
            h->waitForPlayer();
        }
        ASSERT_EQ(game().flow.mode, c.gameOver ? OpeningScreen : RoundOver);
        EXPECT_EQ(t.chips[1], c.chipsSettled);
        EXPECT_EQ(savedGame(), savedGameText(t)) << "not kept once settled";
        EXPECT_EQ(splitLines(savedGame()).at(0), std::to_string(c.chipsSettled));
        EXPECT_EQ(readFile(file(kPreferencesFile)).size(), 20 * 3u);
        EXPECT_TRUE(h->transcript.texts("box", mark).empty());
    }
}

// A kill or a crash at any moment never deals a seen card again: every card
// taken from the shoe (the deal's, a hit, a double, the cards of a split, the
// dealer's draws) is handed over to be kept before the next is taken.
TEST_F(RoundKept, EveryCardTakenIsKeptAsItIsTaken) {
    // The shoe's position of every saved game handed over, in order.
    struct RecordingKeeper : plat::FileKeeper {
        harness::MemorySettings settings;
        plat::InlineFileKeeper inner{settings};
        std::vector<int> positions;
        void keep(plat::KeepRequest request) override {
            for (const plat::FileText& f : request.files) {
                const std::vector<std::string> lines = splitLines(f.bytes);
                if (f.path.ends_with(kSavedGameFile) && lines.size() > 23) {
                    positions.push_back(std::stoi(lines[23]));
                }
            }
            inner.keep(std::move(request));
        }
        bool waitUntilPlaced(int ms) override { return inner.waitUntilPlaced(ms); }
        plat::KeptState state() const override { return inner.state(); }
    };
    const struct {
        const char* name;
        std::vector<std::string> cards;
        std::vector<int> choices;  // 0 Hit, 1 Stand, 2 Double, 4 Split
    } cases[] = {
        {"a hit, then the dealer's draws", {"5s", "9c", "6h", "2d"}, {0, 1}},
        {"a double", {"5s", "9c", "6h", "Kd"}, {2}},
        {"a split and its two hands", {"8s", "9c", "8h", "2d", "Kd"}, {4, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingKeeper keeper;
        startKeptBy(keeper);
        startRound({.chips = {100, 100, 100, 100}, .cards = c.cards});
        for (int choice : c.choices) {
            ASSERT_EQ(game().flow.mode, PlayerTurn);
            choose(choice);
        }
        ASSERT_EQ(game().flow.mode, RoundOver);
        const int taken = game().table.shoePosition;
        ASSERT_GT(taken, 4);
        for (int card = 1; card <= taken; ++card) {
            EXPECT_NE(std::find(keeper.positions.begin(), keeper.positions.end(), card),
                      keeper.positions.end())
                << "card " << card << " of " << taken << " was never kept";
        }
        ASSERT_FALSE(keeper.positions.empty());
        EXPECT_EQ(keeper.positions.back(), taken);
        EXPECT_EQ(savedGame(), savedGameText(game().table));
    }
}

// A disk that takes seconds to write never holds the game: the deal, the
// turn and the settlement go on while nothing is on the disk yet. Leaving
// waits for the last text, tells the player when that takes long, and leaves
// the game on the disk as it stood.
TEST_F(RoundKept, TheGamePlaysOnWhileTheDiskIsSlowAndLeavingWaitsForIt) {
    harness::MemorySettings settings;
    HeldKeeper held(settings);
    HeldDisk& disk = held.disk;
    plat::FileKeeperThread& keeper = held.keeper;
    startKeptBy(keeper);
    startRound({.chips = {100, 100, 100, 100}, .cards = {"10s", "9c", "7h", "10d"}});
    ASSERT_EQ(game().flow.mode, PlayerTurn) << "the deal waited on the disk";
    choose(1);
    ASSERT_EQ(game().flow.mode, RoundOver) << "the settlement waited on the disk";
    EXPECT_FALSE(fs::exists(file(kSavedGameFile)));

    const std::string stillSaving = "The game is still being saved. Please wait.";
    // Each look at the disk a second on the game's clock; the disk answers
    // once the player has been told.
    h->host.onSleep = [&](int) {
        h->host.elapsedSeconds += 1;
        const auto said = h->transcript.texts("say");
        if (!said.empty() && said.back() == stillSaving) disk.release();
    };
    h->confirm.answer(true);
    h->key(vk::F12);
    ASSERT_TRUE(h->ended());
    const auto said = h->transcript.texts("say", mark);
    EXPECT_EQ(std::count(said.begin(), said.end(), stillSaving), 1);
    EXPECT_EQ(savedGame(), savedGameText(game().table));
    h.reset();
}

// A disk whose every flush hangs, and whose placing goes only while the game
// is held waiting for it: each phrase of the round, a card's words above all,
// is said with its game in place, so that a kill at any word finds the game
// as it was said. The next start, with nothing ever flushed, deals on from
// the last card said.
TEST_F(RoundKept, EveryWordIsSaidWithItsGameInPlaceWhileTheFlushHangs) {
    std::mutex mutex;
    std::condition_variable changed;
    bool placing = false;
    HeldDisk flushing;
    harness::MemorySettings settings;
    plat::FileKeeperThread::Steps steps = plat::FileKeeperThread::diskSteps(settings);
    steps.place = [&, place = steps.place](const plat::KeepRequest& r, plat::KeptState& state) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return placing; });
        place(r, state);
    };
    auto allowPlacing = [&](bool allowed) {
        {
            std::lock_guard lock(mutex);
            placing = allowed;
        }
        changed.notify_all();
    };
    int dealt = 0;
    int chips = 0;
    const fs::path folder =
        fs::temp_directory_path() / ("pontivar-kill-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        plat::FileKeeperThread keeper(holdingFlushes(steps, flushing));
        const std::unique_ptr<HeldDisk, void (*)(HeldDisk*)> releaseAtEnd(
            &flushing, [](HeldDisk* d) { d->release(); });
        harness::Options o;
        o.files = &keeper;
        o.userFolder = folder.string() + "/";
        h = std::make_unique<harness::Harness>(o);
        // Each pause of the game lets the disk place what it was handed; the
        // wait is bounded only against a hang.
        h->host.onSleep = [&](int) {
            allowPlacing(true);
            keeper.waitUntilPlaced(10000);
            allowPlacing(false);
        };
        struct Said {
            std::string words;
            std::vector<std::string> onDisk;
            std::vector<std::string> game;
        };
        std::vector<Said> said;
        h->transcript.onEvent = [&](const harness::Transcript::Event& e) {
            if (e.kind != "say" && e.kind != "say-sync") return;
            // Chips, bets, counts and the shoe's position: naming a card
            // changes the case of its code in the shoe, nothing else.
            auto head = [](const std::string& text) {
                std::vector<std::string> lines = splitLines(text);
                lines.resize(std::min<size_t>(lines.size(), 24));
                return lines;
            };
            said.push_back({e.text, head(readFile(folder / kSavedGameFile)),
                            head(savedGameText(h->form->table))});
        };
        h->start();
        h->tick();
        startRound({.chips = {100, 100, 100, 100}, .cards = {"5s", "9c", "6h", "2d", "3c"}});
        said.clear();
        choose(0);
        choose(1);
        ASSERT_EQ(game().flow.mode, RoundOver);
        ASSERT_GT(game().table.shoePosition, 5) << "the dealer drew no card";
        int cardsSaid = 0;
        for (const Said& s : said) {
            SCOPED_TRACE(s.words);
            if (s.words.starts_with("You get ") || s.words.starts_with("The dealer gets ")) {
                ++cardsSaid;
            }
            EXPECT_EQ(s.onDisk, s.game);
        }
        EXPECT_EQ(cardsSaid, 3) << "the hit and the dealer's two cards";
        dealt = game().table.shoePosition;
        chips = game().table.chips[1];
        EXPECT_TRUE(flushing.written.empty());
        EXPECT_FALSE(fs::exists(plat::flushedCopyOf((folder / kSavedGameFile).string())));
        h->host.onSleep = nullptr;
        allowPlacing(true);
        h.reset();
    }
    harness::Options o;
    o.userFolder = folder.string() + "/";
    auto next = std::make_unique<harness::Harness>(o);
    next->start();
    // Read as far as the stacked shoe, which holds no whole deck.
    EXPECT_EQ(next->form->table.shoePosition, dealt);
    EXPECT_EQ(next->form->table.chips[1], chips);
    next.reset();
    fs::remove_all(folder);
}

// A disk that hangs on the very placing: the first card's words wait their
// bound and no longer, the cards after it are said without waiting, and once
// the disk has caught up the words wait for it again.
TEST_F(RoundKept, ADiskThatNeverPlacesDelaysTheWordsOnceAndNotForEver) {
    struct StuckKeeper : plat::FileKeeper {
        harness::MemorySettings settings;
        plat::InlineFileKeeper inner{settings};
        bool stuck = false;
        void keep(plat::KeepRequest request) override {
            if (!stuck) inner.keep(std::move(request));
        }
        bool waitUntilPlaced(int) override { return !stuck; }
        plat::KeptState state() const override { return inner.state(); }
        bool placed() const override { return !stuck; }
    };
    StuckKeeper keeper;
    startKeptBy(keeper);
    const Setup setup{.chips = {100, 100, 100, 100}, .cards = {"5s", "9c", "6h", "2d", "3c"}};
    // What a round pauses for on its own, with a quick disk.
    auto playRound = [&] {
        const long before = h->host.slept;
        startRound(setup);
        choose(0);
        choose(1);
        EXPECT_EQ(game().flow.mode, RoundOver);
        EXPECT_TRUE(heardLine("The dealer stands on 17"));
        return h->host.slept - before;
    };
    const long ownPauses = playRound();
    keeper.stuck = true;
    EXPECT_EQ(playRound(), ownPauses + Blackjack::kPlacementWaitMs);
    EXPECT_EQ(playRound(), ownPauses) << "a disk known to hang is not waited for again";
    keeper.stuck = false;
    EXPECT_EQ(playRound(), ownPauses);
    keeper.stuck = true;
    EXPECT_EQ(playRound(), ownPauses + Blackjack::kPlacementWaitMs)
        << "caught up, waited for again";
}

// A folder where the saved game belongs: the round goes on as if nothing
// had been tried, the fault is logged once, and the next F12 tells the player.
TEST_F(RoundKept, AKeepThatCannotWriteDoesNotStopTheRound) {
    const Setup setup{.chips = {100, 100, 100, 100}, .cards = {"10s", "9c", "7h", "10d"}};
    auto playRound = [&] {
        startRound(setup);
        choose(1);
        return std::vector<harness::Transcript::Event>(
            h->transcript.events().begin() + static_cast<long>(mark), h->transcript.events().end());
    };
    const auto heardWhenKept = playRound();

    h = std::make_unique<harness::Harness>();
    h->start();
    h->tick();
    fs::remove(file(kSavedGameFile));
    fs::create_directories(file(kSavedGameFile) / "inside");
    const auto heardWhenNot = playRound();
    ASSERT_EQ(game().flow.mode, RoundOver);
    ASSERT_EQ(heardWhenNot.size(), heardWhenKept.size());
    for (size_t i = 0; i < heardWhenKept.size(); ++i) {
        EXPECT_EQ(harness::formatEvent(heardWhenNot[i]), harness::formatEvent(heardWhenKept[i]));
    }
    const std::vector<std::string> logged = splitLines(readFile(file("pontivar.log")));
    ASSERT_EQ(logged.size(), 1u) << "the deal's and the settlement's failures are one fault";
    EXPECT_NE(logged[0].find("keeping the round: The game could not be saved: "), std::string::npos)
        << logged[0];

    // Room made again: the next round is kept.
    fs::remove_all(file(kSavedGameFile));
    h->key(vk::Enter);
    h->waitForPlayer();
    h->key(vk::Enter);
    h->waitForPlayer();
    EXPECT_EQ(savedGame(), savedGameText(game().table));
}

}  // namespace
