// An end that runs no handler (a kill, a crash, a power cut) loses only the
// decisions of the round in play: the game is on the disk, as the unload
// handler would write it, once the opening deal is dealt and once the round
// is settled, without a word to the player.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/saved_files.h"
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
