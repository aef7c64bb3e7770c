#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "flow/saved_files.h"
#include "game_fixture.h"
#include "platform/files/file_keeper.h"
#include "player_folder.h"
#include "table/shoe.h"

namespace {

namespace fs = std::filesystem;
using Phrases = std::vector<std::string>;

// A saved game's text, CR LF line ends, with the seats' chips and bets given
// and a one-deck shoe of ace to king of spades repeated.
std::string savedGame(std::array<int, 4> chips, std::array<int, 4> bets, int mode = 1,
                      int decks = 1, const std::string& position = "5", int shoeLines = -1) {
    std::string out;
    for (int p = 0; p < 4; ++p) {
        out += std::to_string(chips[p]) + "\r\n" + std::to_string(bets[p]) + "\r\n";
        out += std::to_string(p) + "\r\n" + std::to_string(2 * p) + "\r\n1\r\n";
    }
    out +=
        std::to_string(mode) + "\r\n" + std::to_string(decks) + "\r\nTrue\r\n" + position + "\r\n";
    static const char* const kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
    const int lines = shoeLines >= 0 ? shoeLines : decks * 52;
    for (int i = 0; i < lines; ++i)
        out += std::string(kRanks[i % 13]) + "shcd"[i / 13 % 4] + "\r\n";
    return out;
}

// The 52 cards of a deck: ace to king of spades, hearts, clubs, diamonds.
std::vector<std::string> wholeDeck() {
    static const char* const kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
    std::vector<std::string> deck;
    for (const char* suit : {"s", "h", "c", "d"}) {
        for (const char* rank : kRanks) deck.push_back(std::string(rank) + suit);
    }
    return deck;
}

// Starts the game on a folder holding the given files.
using SavedFilesTest = PlayerFolderTest;

TEST_F(SavedFilesTest, ASavedGameIsReadAsFarAsItIsSound) {
    const struct {
        const char* name;
        std::string text;
        bool resumable;
        int chips1;  // chips of seat 1 afterwards (100 when nothing was read)
        int decks;
    } cases[] = {
        {"complete", savedGame({50, 100, 100, 100}, {10, 0, 0, 0}), true, 50, 1},
        {"2 chips in a one-player pool", savedGame({2, 100, 100, 100}, {2, 0, 0, 0}), false, 2, 1},
        {"3 chips in a one-player pool", savedGame({3, 100, 100, 100}, {2, 0, 0, 0}), true, 3, 1},
        {"one solvent seat of four", savedGame({50, 2, 1, 0}, {10, 2, 0, 0}, 4), false, 50, 1},
        {"two solvent seats of four", savedGame({50, 3, 1, 0}, {10, 2, 0, 0}, 4), true, 50, 1},
        {"3 players is no player mode", savedGame({50, 100, 100, 100}, {10, 0, 0, 0}, 3), false, 50,
         1},
        {"never shuffled, one deck, its shoe lines cut off",
         savedGame({50, 100, 100, 100}, {10, 0, 0, 0}, 1, 1, "312", 0), false, 50, 1},
        {"never shuffled, six decks, empty shoe lines",
         savedGame({50, 100, 100, 100}, {10, 0, 0, 0}, 1, 6, "312", 0) +
             std::string(312 * 2, '\n').substr(0, 312 * 2),
         true, 50, 6},
        {"freshly shuffled, nothing dealt",
         savedGame({80, 100, 100, 100}, {10, 0, 0, 0}, 1, 1, "0"), true, 80, 1},
        {"a shoe cut short", savedGame({50, 100, 100, 100}, {10, 0, 0, 0}, 1, 2, "5", 60), false,
         50, 2},
        {"empty", "", false, 100, 1},
        {"a number too big for the chips", "99999999999\r\n" + savedGame({}, {}), false, 100, 1},
        {"a bet above the table's limit", savedGame({50, 100, 100, 100}, {150, 0, 0, 0}), false, 50,
         1},
        {"a card that is no card",
         [] {
             std::string t = savedGame({50, 100, 100, 100}, {10, 0, 0, 0});
             return t.replace(t.rfind("Kd"), 2, "../../../etc/passwd");
         }(),
         false, 50, 1},
        {"a card twice in the shoe, another missing",
         [] {
             std::string t = savedGame({50, 100, 100, 100}, {10, 0, 0, 0});
             return t.replace(t.rfind("Kd"), 2, "As");
         }(),
         false, 50, 1},
        {"a card line left empty",
         [] {
             std::string t = savedGame({50, 100, 100, 100}, {10, 0, 0, 0});
             return t.replace(t.rfind("Kd"), 2, "");
         }(),
         false, 50, 1},
        {"two whole decks, one in capitals",
         [] {
             std::string t = savedGame({70, 100, 100, 100}, {10, 0, 0, 0}, 1, 2);
             const size_t secondDeck = t.rfind("As");
             for (size_t i = secondDeck; i < t.size(); ++i)
                 t[i] = static_cast<char>(std::toupper(t[i]));
             return t;
         }(),
         true, 70, 2},
        // No number on a line reads as 0: the noise's first line gives 0 chips.
        {"binary noise", std::string("\x01\x02\xff\xfe\0\0\r\n\x7f", 10), false, 0, 1},
        {"LF line ends and blanks before numbers",
         [] {
             std::string t = savedGame({60, 100, 100, 100}, {10, 0, 0, 0});
             std::string out;
             for (char c : t) {
                 if (c == '\r') continue;
                 out += c;
             }
             return "  " + out;
         }(),
         true, 60, 1},
    };
    for (const auto& c : cases) {
        write(kSavedGameFile, c.text);
        auto h = start();
        EXPECT_EQ(h->form->flow.canResume, c.resumable) << c.name;
        EXPECT_EQ(h->form->table.chips[1], c.chips1) << c.name;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(h->form->table.deckCount, c.decks) << c.name;
        EXPECT_EQ(h->form->ctl.imgKey(4).Visible, c.resumable) << c.name;
    }
}

// What was read of a damaged saved game is no game: leaving writes nothing
// over it, however the program ends, until a round has been laid out.
TEST_F(SavedFilesTest, ADamagedSavedGameIsLeftAsItWasFound) {
    const std::string whole = savedGame({146, 100, 100, 100}, {10, 0, 0, 0});
    const struct {
        const char* name;
        std::string text;
    } damaged[] = {
        {"cut short", whole.substr(0, 150)},
        {"a card line left empty", std::string(whole).replace(whole.rfind("Kd"), 2, "")},
        {"a card twice", std::string(whole).replace(whole.rfind("Kd"), 2, "Qs")},
        {"3 players", savedGame({146, 100, 100, 100}, {10, 0, 0, 0}, 3)},
    };
    for (const auto& d : damaged) {
        for (const bool byF12 : {true, false}) {
            SCOPED_TRACE(std::string(d.name) + (byF12 ? ", F12" : ", window closed"));
            write(kSavedGameFile, d.text);
            auto h = start();
            ASSERT_FALSE(h->form->flow.canResume);
            h->tick();
            h->waitForPlayer();
            if (byF12) {
                h->key(vk::F12);
                ASSERT_TRUE(h->ended()) << "nothing failed: there was nothing to save";
            } else {
                h->form->Form_Unload(3000);
            }
            EXPECT_EQ(readFile(dir / kSavedGameFile), d.text);
            EXPECT_EQ(readFile(dir / kPreferencesFile).size(), 20 * 3u)
                << "the preferences are saved all the same";
            EXPECT_FALSE(start()->form->flow.canResume);
        }
    }

    // A new game played over it is a game again, and kept.
    write(kSavedGameFile, damaged[0].text);
    auto h = startNewGame();
    h->confirm.answer(true);
    h->key(vk::F12);
    ASSERT_TRUE(h->ended());
    auto next = start();
    EXPECT_TRUE(next->form->flow.canResume);
    EXPECT_EQ(next->form->table.chips[1], 100);
}

// A power cut may leave the newest file, put in place before it reached the
// disk, short, empty or garbled: the start takes the last flushed copy kept
// beside it. A whole newest file is taken over any copy, and a removed one is
// gone with its copy.
TEST_F(SavedFilesTest, AfterAPowerCutTheLastFlushedGameIsTaken) {
    const std::string flushed = savedGame({50, 100, 100, 100}, {10, 0, 0, 0});
    const std::string newest = savedGame({64, 100, 100, 100}, {10, 0, 0, 0}, 1, 1, "9");
    const std::string copyName = plat::flushedCopyOf(kSavedGameFile);
    const struct {
        const char* name;
        std::optional<std::string> newest;
        int chips;  // of the game taken; 0 for none
    } cases[] = {
        {"cut short", newest.substr(0, newest.size() / 2), 50},
        {"cut in its last card", newest.substr(0, newest.size() - 3), 50},
        {"empty", "", 50},
        {"zeros where the text should be", std::string(newest.size(), '\0'), 50},
        {"whole", newest, 64},
        {"removed", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / kSavedGameFile);
        if (c.newest) write(kSavedGameFile, *c.newest);
        write(copyName.c_str(), flushed);
        auto h = start();
        EXPECT_EQ(h->form->flow.canResume, c.chips != 0);
        EXPECT_FALSE(h->form->flow.savedGameDamaged);
        if (c.chips != 0) {
            EXPECT_EQ(h->form->table.chips[1], c.chips);
        }
    }

    // The preferences likewise: an emptied file with a copy beside it was
    // emptied by nobody but the power cut.
    write(kPreferencesFile, "");
    write(plat::flushedCopyOf(kPreferencesFile).c_str(), "0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n3\r\n");
    EXPECT_EQ(start()->form->table.deckCount, 3);
}

TEST_F(SavedFilesTest, WhatStandsWhereTheFileShouldBeNeverHarmsTheStart) {
    const std::string game = savedGame({50, 100, 100, 100}, {10, 0, 0, 0});
    // A link to a sound saved game elsewhere is not followed.
    std::ofstream(dir / "elsewhere", std::ios::binary) << game;
    fs::create_symlink(dir / "elsewhere", dir / kSavedGameFile);
    EXPECT_FALSE(start()->form->flow.canResume);
    fs::remove(dir / kSavedGameFile);
    // A folder, and a pipe that nobody writes (a read would wait for ever).
    fs::create_directory(dir / kSavedGameFile);
    EXPECT_FALSE(start()->form->flow.canResume);
    fs::remove(dir / kSavedGameFile);
    ASSERT_EQ(mkfifo((dir / kSavedGameFile).c_str(), 0600), 0);
    EXPECT_FALSE(start()->form->flow.canResume);
    fs::remove(dir / kSavedGameFile);
    // An enormous file is read no further than a game can be long.
    write(kSavedGameFile, game + std::string(8 << 20, '7'));
    EXPECT_TRUE(start()->form->flow.canResume);
}

TEST_F(SavedFilesTest, PreferencesAreReadAndNormalised) {
    const struct {
        const char* name;
        std::string text;
        int decks;
        bool european;
        int playerMode;
        int entry1, entry6, entry7;
    } cases[] = {
        {"missing", "", 1, true, 1, 0, 0, 0},
        {"7 decks is one deck", "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n7\r\n", 1, true, 1, 0, 0, 1},
        {"2 on the version line is European, written back as 0",
         "0\r\n0\r\n0\r\n0\r\n4\r\n2\r\n3\r\n", 3, true, 4, 0, 0, 3},
        {"sound off and American", "5\r\n0\r\n0\r\n0\r\n1\r\n1\r\n6\r\n", 6, false, 1, 5, 1, 6},
        {"a number beyond 16 bits on the mode line stops the reading there",
         "5\r\n0\r\n0\r\n0\r\n70000\r\n1\r\n6\r\n", 1, true, 1, 5, 1, 6},
        {"a number beyond 32 bits keeps the defaults", "99999999999\r\n", 1, true, 1, 0, 0, 0},
        {"fractions are rounded half to even", "0\r\n0\r\n0\r\n0\r\n1\r\n0.5\r\n2.5\r\n", 2, true,
         1, 0, 0, 2},
        {"3.5 decks is four", "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n3.5\r\n", 4, true, 1, 0, 0, 4},
    };
    for (const auto& c : cases) {
        fs::remove(dir / kPreferencesFile);
        if (!std::string(c.name).starts_with("missing")) write(kPreferencesFile, c.text);
        auto h = start();
        const Blackjack& g = *h->form;
        EXPECT_EQ(g.table.deckCount, c.decks) << c.name;
        EXPECT_EQ(g.table.european, c.european) << c.name;
        EXPECT_EQ(g.table.playerMode, c.playerMode) << c.name;
        EXPECT_EQ(g.flow.preferences[1], c.entry1) << c.name;
        EXPECT_EQ(g.flow.preferences[6], c.entry6) << c.name;
        EXPECT_EQ(g.flow.preferences[7], c.entry7) << c.name;
    }
}

TEST_F(SavedFilesTest, LinesAfterTheTwentiethAreIgnoredAndNotWrittenBack) {
    std::string text;
    for (int i = 1; i <= 25; ++i) text += std::to_string(i == 7 ? 2 : 0) + "\r\n";
    write(kPreferencesFile, text);
    auto h = start();
    h->tick();
    h->key(vk::F12);
    ASSERT_TRUE(h->ended());
    const std::string written = readFile(dir / kPreferencesFile);
    EXPECT_EQ(
        written, "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n2\r\n" + [] {
            std::string rest;
            for (int i = 8; i <= 20; ++i) rest += "0\r\n";
            return rest;
        }());
}

TEST_F(SavedFilesTest, AGameLeftWithF12IsResumedWhereItWasLeft) {
    auto first = start();
    first->tick();
    first->waitForPlayer();
    first->key(vk::F9);
    first->key(vk::Right);  // four players
    first->key(vk::Enter);
    first->waitForPlayer();
    Blackjack& g = *first->form;
    g.table.chips = {70, 130, 3, 0};
    g.table.bet = {20, 10, 2, 0, 0};
    g.table.tally[2] = {4, 5, 6};
    g.table.shoePosition = 17;
    // Announced cards stand in upper case.
    for (char& c : g.table.shoe[18]) c = static_cast<char>(std::toupper(c));
    const TableState before = g.table;
    first->confirm.answer(true);
    first->key(vk::F12);
    ASSERT_TRUE(first->ended());
    EXPECT_EQ(first->transcript.texts("say-sync").back(),
              "Leaving the programme and returning to Windows. Goodbye.");
    first.reset();

    auto second = start();
    Blackjack& r = *second->form;
    ASSERT_TRUE(r.flow.canResume);
    second->tick();
    second->waitForPlayer();
    second->key(vk::Enter);
    second->waitForPlayer();
    EXPECT_EQ(second->transcript.texts("say").at(1), "Resuming an unfinished multi-player game. ");
    EXPECT_EQ(r.flow.mode, Betting);
    EXPECT_EQ(r.table.chips, before.chips);
    EXPECT_EQ(r.table.bet, before.bet);
    EXPECT_EQ(r.table.tally, before.tally);
    EXPECT_EQ(r.table.playerMode, MultiPlayer);
    EXPECT_EQ(r.table.deckCount, before.deckCount);
    EXPECT_EQ(r.table.shoePosition, 17);
    for (int i = 1; i <= 52; ++i) EXPECT_EQ(r.table.shoe[i], before.shoe[i]) << i;
}

TEST_F(SavedFilesTest, F12ByPhase) {
    const struct {
        int mode;
        const char* answer;  // nullptr: no question
        bool ends;
    } cases[] = {
        {OpeningScreen, nullptr, true}, {OptionsMenu, nullptr, true},
        {ResumePending, nullptr, true}, {NewGameDialog, nullptr, true},
        {Help, nullptr, true},          {Betting, "OK", true},
        {Betting, "Cancel", false},     {DealFirstCards, "OK", true},
        {Insurance, "Cancel", false},   {PlayerTurn, "OK", true},
        {Settlement, "OK", true},       {RoundOver, "Cancel", false},
        {DealerTurn, nullptr, false},
    };
    for (const auto& c : cases) {
        auto h = start();
        h->tick();
        h->waitForPlayer();
        h->form->flow.mode = c.mode;
        // The dealer plays with the dealer's hand as the current one.
        if (c.mode == DealerTurn) h->form->table.currentHand = 5;
        // Hold a resume back until its announcement has been said.
        if (c.mode == ResumePending) h->form->engine.speechQueue = "Resuming";
        const size_t mark = h->transcript.size();
        if (c.answer != nullptr) h->confirm.answer(std::string(c.answer) == "OK");
        h->key(vk::F12);
        EXPECT_EQ(h->ended(), c.ends) << c.mode;
        EXPECT_EQ(h->transcript.texts("box", mark).size(), c.answer != nullptr ? 1u : 0u) << c.mode;
        if (c.answer != nullptr && std::string(c.answer) == "Cancel") {
            EXPECT_EQ(h->transcript.texts("say", mark).back(), "cancelled");
            EXPECT_EQ(h->form->flow.mode, c.mode);
        }
        fs::remove(dir / kSavedGameFile);
    }
}

TEST_F(SavedFilesTest, F12WithAModifierLeavesBothFilesEmptyButKeepsTheVoice) {
    for (int shift : {shiftstate::Shift, shiftstate::Ctrl, shiftstate::Alt}) {
        auto h = start();
        h->tick();
        h->form->engine.voiceIndex = 2;
        h->form->engine.speechSpeed = 4;
        h->key(vk::F12, shift);
        ASSERT_TRUE(h->ended());
        EXPECT_EQ(readFile(dir / kSavedGameFile), "");
        EXPECT_EQ(readFile(dir / kPreferencesFile), "");
        EXPECT_EQ(settings.GetSetting("Tovrik", "R58", "Voice", ""), "2");
        EXPECT_EQ(settings.GetSetting("Tovrik", "R58", "Speed", ""), "4");
        auto again = start();
        EXPECT_FALSE(again->form->flow.canResume);
        EXPECT_EQ(again->form->table.deckCount, 1);
    }
}

// A game left before its shoe was built is written with the mark of a shoe
// to be built, whatever its decks; the next start offers it and builds the
// shoe before its first card.
TEST_F(SavedFilesTest, AGameLeftBeforeItsShoeWasBuiltComesBackWithANewShoe) {
    for (int decks = 1; decks <= 6; ++decks) {
        SCOPED_TRACE(std::to_string(decks) + " decks");
        write(kPreferencesFile, "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n" + std::to_string(decks) + "\r\n");
        fs::remove(dir / kSavedGameFile);
        {
            auto h = start();
            h->tick();
            h->key(vk::F12);
            ASSERT_TRUE(h->ended());
        }
        EXPECT_NE(readFile(dir / kSavedGameFile).find("True\r\n312\r\n"), std::string::npos);
        auto again = start();
        ASSERT_TRUE(again->form->flow.canResume) << "the game refused a file of its own";
        EXPECT_FALSE(again->form->flow.savedGameDamaged);
        again->tick();
        again->waitForPlayer();
        again->key(vk::Enter);
        again->waitForPlayer();
        const TableState& t = again->form->table;
        ASSERT_EQ(again->form->flow.mode, Betting);
        EXPECT_EQ(t.deckCount, decks);
        EXPECT_EQ(t.shoePosition, 0);
        EXPECT_TRUE(holdsItsDecks(t));
    }
}

TEST_F(SavedFilesTest, ANumberTooLargeForTheMenuStopsAfterTheRowsBeforeIt) {
    write(kPreferencesFile, "0\r\n40000\r\n0\r\n0\r\n1\r\n1\r\n3\r\n");
    auto h = start();
    EXPECT_FALSE(h->form->table.european);
    EXPECT_EQ(h->form->flow.menuOption[1][2], 1) << "the version row shows American rules";
    EXPECT_EQ(h->form->flow.menuOption[2][2], 2);
    EXPECT_EQ(h->form->flow.menuOption[3][2], 0);
}

TEST_F(SavedFilesTest, OnTheTitleScreenF12ShowsItsPressedKeyAndSavesTheGameReadAtStart) {
    auto h = start();
    h->tick();
    h->key(vk::F12);
    EXPECT_EQ(h->form->ctl.imgKey(3).Picture, dir.string() + "/f12-1.gif");
    EXPECT_EQ(readFile(dir / kSavedGameFile).substr(0, 12), "100\r\n10\r\n0\r\n");
    EXPECT_EQ(h->transcript.events().back().kind, "end");
}

constexpr const char* kStayNotice =
    " Press function key F 12 again to leave without saving, or any other key to go on.";

// A save that fails costs nothing yet: the player hears what failed and stays
// at the table, free to make room and try again, or to leave unsaved with F12
// pressed once more.
TEST_F(SavedFilesTest, AFileThatCannotBeReplacedIsToldAndThePlayerStays) {
    const struct {
        const char* phase;
        bool betting;  // else the title screen
        int shift;     // with a modifier, F12 empties both files
        const char* blocked;
        const char* told;
        const char* stay;
        const char* goodbye;
    } cases[] = {
        // The game itself was kept: leaving loses the preferences alone.
        {"title screen, preferences", false, 0, kPreferencesFile,
         "The preferences could not be saved: a folder is where the file should be.",
         " Press function key F 12 again to leave without saving the preferences, or any other "
         "key to go on.",
         "Leaving the programme without saving the preferences. Goodbye."},
        {"title screen, saved game", false, 0, kSavedGameFile,
         "The game could not be saved: a folder is where the file should be.", kStayNotice,
         "Leaving the programme without saving. Goodbye."},
        {"betting, saved game", true, 0, kSavedGameFile,
         "The game could not be saved: a folder is where the file should be.", kStayNotice,
         "Leaving the programme without saving. Goodbye."},
        // An emptying that fails leaves the file saved as it was.
        {"betting, emptying the saved game", true, 1, kSavedGameFile,
         "The saved game could not be emptied: a folder is where the file should be.",
         " Press function key F 12 again to leave without emptying the saved game, or any other "
         "key to go on.",
         "Leaving the programme without emptying the saved game. Goodbye."},
        {"title screen, emptying the preferences", false, 1, kPreferencesFile,
         "The preferences could not be emptied: a folder is where the file should be.",
         " Press function key F 12 again to leave without emptying the preferences, or any other "
         "key to go on.",
         "Leaving the programme without emptying the preferences. Goodbye."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A folder where a file goes cannot be replaced, even by root.
        fs::create_directories(dir / c.blocked / "inside");
        auto h = start();
        h->tick();
        h->waitForPlayer();
        if (c.betting) {
            h->key(vk::F9);
            h->key(vk::Enter);
            h->waitForPlayer();
            h->confirm.answer(true);
        }
        const int phase = h->form->flow.mode;
        const size_t before = h->transcript.size();
        h->key(vk::F12, c.shift);
        ASSERT_FALSE(h->ended()) << "leaving now would lose the rounds since the last save";
        EXPECT_EQ(h->form->flow.mode, phase);
        // Heard while the box is up; the file's path is shown, never said.
        const std::string spoken = std::string(c.told) + c.stay;
        ASSERT_FALSE(h->transcript.texts("say", before).empty());
        EXPECT_EQ(h->transcript.texts("say", before).back(), spoken);
        EXPECT_TRUE(h->transcript.texts("say-sync", before).empty());
        ASSERT_EQ(h->confirm.notices.size(), 1u);
        EXPECT_EQ(h->confirm.notices[0], spoken + "\n\ncannot write " + (dir / c.blocked).string() +
                                             ": " + std::strerror(EISDIR) + ".");
        if (!c.betting) {
            EXPECT_EQ(h->form->ctl.imgKey(3).Picture, dir.string() + "/f12-0.gif")
                << "the F12 key is no longer pressed";
        }
        EXPECT_TRUE(fs::exists(dir / c.blocked / "inside"));

        // F12 again, right after: no question, no save.
        const size_t boxes = h->transcript.texts("box").size();
        h->key(vk::F12);
        ASSERT_TRUE(h->ended());
        EXPECT_EQ(h->transcript.texts("box").size(), boxes);
        EXPECT_EQ(h->transcript.texts("say-sync").back(), c.goodbye);
        EXPECT_EQ(h->confirm.notices.size(), 1u);
    }
}

// The keys that close the notice's box never reach the game: the box tells
// how it was closed, and the game does what the notice said. With no box
// answered, the next key decides.
TEST_F(SavedFilesTest, TheFailedSaveNoticeIsAnsweredAsItSays) {
    using Answer = plat::ConfirmBox::WarningAnswer;
    const struct {
        const char* closed;
        Answer answer;
        int keyAfter;  // 0 for none
        bool leaves;
    } cases[] = {
        {"F12 in the box", {Answer::F12, 0}, 0, true},
        {"the box closed by the desktop", {Answer::Closed, 0}, 0, true},
        {"Enter, Escape or Space in the box", {Answer::GoOn, 0}, 0, false},
        {"any other key after it", {}, vk::Space, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closed);
        fs::remove_all(dir);
        fs::create_directories(dir / kSavedGameFile / "inside");
        auto h = start();
        h->tick();
        h->waitForPlayer();
        h->confirm.warningAnswers.push_back(c.answer);
        h->key(vk::F12);
        ASSERT_EQ(h->ended(), c.leaves);
        if (c.leaves) {
            EXPECT_EQ(h->transcript.texts("say-sync").back(),
                      "Leaving the programme without saving. Goodbye.");
            continue;
        }
        // Answered in the box, the rest of the notice is not said; a key
        // after it finds the notice said.
        EXPECT_EQ(h->voice.purges, c.answer.kind == Answer::GoOn ? 1 : 0);
        if (c.keyAfter != 0) {
            h->key(c.keyAfter);
            h->waitForPlayer();
        }
        // Going on: room made, the next F12 saves as ever.
        fs::remove_all(dir / kSavedGameFile);
        h->key(vk::F12);
        ASSERT_TRUE(h->ended());
        EXPECT_EQ(h->transcript.texts("say-sync").back(),
                  "Leaving the programme and returning to Windows. Goodbye.");
        EXPECT_EQ(readFile(dir / kSavedGameFile).substr(0, 12), "100\r\n10\r\n0\r\n");
    }
}

// Shift+F12 empties the files as it always does, even right after a failed
// F12, whether pressed in the notice's box or after it.
TEST_F(SavedFilesTest, ShiftF12AfterAFailedSaveEmptiesTheFiles) {
    using Answer = plat::ConfirmBox::WarningAnswer;
    for (const bool inTheBox : {false, true}) {
        SCOPED_TRACE(inTheBox ? "in the box" : "after the box");
        fs::remove_all(dir);
        fs::create_directories(dir / kSavedGameFile / "inside");
        auto h = start();
        h->tick();
        h->waitForPlayer();
        if (inTheBox) h->confirm.warningAnswers.push_back({Answer::F12, 1});
        h->key(vk::F12);
        ASSERT_FALSE(h->ended());
        fs::remove_all(dir / kSavedGameFile);
        if (inTheBox) {
            h->tick();
        } else {
            h->key(vk::F12, 1);
        }
        ASSERT_TRUE(h->ended());
        EXPECT_EQ(h->transcript.texts("say-sync").back(),
                  "Leaving the programme and returning to Windows. Goodbye.");
        EXPECT_EQ(readFile(dir / kSavedGameFile), "");
        EXPECT_EQ(readFile(dir / kPreferencesFile), "");
    }
}

TEST_F(SavedFilesTest, AFileThatCannotBeWrittenIsToldAndTheOldGameSurvives) {
    const std::string old = savedGame({50, 100, 100, 100}, {10, 0, 0, 0});
    write(kSavedGameFile, old);
    auto h = start();
    h->tick();
    // The folder takes no new file: the old game must not be touched.
    chmod(dir.c_str(), 0500);
    const bool rootCanWriteAnyway = access(dir.c_str(), W_OK) == 0;
    h->key(vk::F12);
    chmod(dir.c_str(), 0700);
    if (rootCanWriteAnyway) GTEST_SKIP() << "running as root: the folder stays writable";
    EXPECT_FALSE(h->ended());
    ASSERT_EQ(h->confirm.notices.size(), 1u);
    EXPECT_TRUE(h->confirm.notices[0].starts_with(
        "The game could not be saved: the folder cannot be written."))
        << h->confirm.notices[0];
    EXPECT_EQ(readFile(dir / kSavedGameFile), old);
}

TEST_F(SavedFilesTest, VoiceSettingsThatCannotBeStoredAreToldApartFromTheFiles) {
    struct RefusingSettings : harness::MemorySettings {
        bool SaveSetting(const std::string&, const std::string&, const std::string&,
                         const std::string&) override {
            return false;
        }
    } refusing;
    for (bool preferencesBlocked : {false, true}) {
        fs::remove_all(dir / kPreferencesFile);
        if (preferencesBlocked) fs::create_directories(dir / kPreferencesFile / "inside");
        harness::Options o;
        o.userFolder = dir.string() + "/";
        o.settings = &refusing;
        harness::Harness h(o);
        h.start();
        h.tick();
        h.key(vk::F12);
        // Only a file that could not be written keeps the player in the game.
        ASSERT_EQ(h.ended(), !preferencesBlocked);
        ASSERT_EQ(h.confirm.notices.size(), 1u);
        const std::string& notice = h.confirm.notices[0];
        EXPECT_EQ(notice.find("The game could not be saved"), std::string::npos) << notice;
        if (preferencesBlocked) {
            const std::string spoken =
                "The preferences could not be saved: a folder is where the file should be. The "
                "voice settings could not be stored. Press function key F 12 again to leave "
                "without saving the preferences, or any other key to go on.";
            EXPECT_TRUE(notice.starts_with(spoken + "\n\ncannot write ")) << notice;
            EXPECT_EQ(h.transcript.texts("say").back(), spoken);
        } else {
            EXPECT_EQ(notice, "The voice settings could not be stored.");
            EXPECT_EQ(readFile(dir / kPreferencesFile).size(), 20 * 3u);
            EXPECT_EQ(h.transcript.texts("say-sync").at(0), notice);
        }
        EXPECT_FALSE(readFile(dir / kSavedGameFile).empty());
    }
}

TEST_F(SavedFilesTest, TheNextStartClearsAwayWhatASaveCutShortLeftBehind) {
    const std::string game = savedGame({50, 100, 100, 100}, {10, 0, 0, 0});
    write(kSavedGameFile, game);
    const std::string gameFile = kSavedGameFile;
    const std::string preferencesFile = kPreferencesFile;
    const std::string leftovers[] = {gameFile + ".new-Ab3xYz", gameFile + ".new-000000",
                                     preferencesFile + ".new-q1W2e3",
                                     plat::flushedCopyOf(gameFile) + ".new-Zz9Yy8",
                                     plat::flushedCopyOf(preferencesFile) + ".new-0a0B0c"};
    for (const std::string& name : leftovers) write(name.c_str(), game.substr(0, 40));
    // Names the game never gives its temporaries, and a folder: not ours to remove.
    const std::string others[] = {gameFile + ".new-toolong", gameFile + ".new-", gameFile + ".old",
                                  "notes.new-Ab3xYz", "As.gif.new-Ab3xYz"};
    for (const std::string& name : others) write(name.c_str(), "keep");
    fs::create_directory(dir / (preferencesFile + ".new-folder"));

    auto h = start();
    EXPECT_TRUE(h->form->flow.canResume);
    EXPECT_EQ(readFile(dir / kSavedGameFile), game);
    for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const std::string& name : others) EXPECT_EQ(readFile(dir / name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(dir / (preferencesFile + ".new-folder")));
}

// Counts and chips read from a saved game may stand at the most a file can
// hold; a round played on them keeps them there, and the game saved after it
// is offered again at the next start.
TEST_F(SavedFilesTest, CountsAndChipsAtTheirLimitsSurviveARoundAndTheNextStart) {
    const std::string most = std::to_string(INT32_MAX);
    std::string text;
    for (int p = 1; p <= 4; ++p) {
        text += (p == 1 ? "1000000000" : "100") + std::string("\r\n");
        text += (p <= 2 ? "10" : "0") + std::string("\r\n");
        for (int kind = 1; kind <= 3; ++kind) text += most + "\r\n";
    }
    text += "1\r\n1\r\nTrue\r\n0\r\n";
    // Hand 1 a blackjack, hand 2 sixteen to surrender, the dealer a five;
    // then the rest of the deck.
    std::vector<std::string> deck = {"As", "10h", "5d", "Kh", "6c"};
    for (const std::string& card : wholeDeck()) {
        if (std::find(deck.begin(), deck.end(), card) == deck.end()) deck.push_back(card);
    }
    for (const std::string& card : deck) text += card + "\r\n";
    write(kSavedGameFile, text);

    auto first = start();
    ASSERT_TRUE(first->form->flow.canResume);
    first->tick();
    first->waitForPlayer();
    first->key(vk::Enter);  // resume
    first->waitForPlayer();
    ASSERT_EQ(first->form->flow.mode, Betting);
    first->key(vk::Enter);  // deal
    first->waitForPlayer();
    ASSERT_EQ(first->form->table.currentHand, 2);
    while (first->form->table.selection != 3) first->key(vk::Right);
    first->key(vk::Enter);  // surrender
    first->waitForPlayer();
    const Blackjack& g = *first->form;
    ASSERT_EQ(g.flow.mode, RoundOver);
    EXPECT_EQ(g.table.chips[1], 1000000000);
    const Indexed<int, 1, 3> atMost{INT32_MAX, INT32_MAX, INT32_MAX};
    EXPECT_EQ(g.table.tally[1], atMost);
    EXPECT_EQ(g.table.tally[2], atMost);
    first->confirm.answer(true);
    first->key(vk::F12);
    ASSERT_TRUE(first->ended());
    first.reset();

    auto second = start();
    EXPECT_TRUE(second->form->flow.canResume);
    EXPECT_EQ(second->form->table.chips[1], 1000000000);
    EXPECT_EQ(second->form->table.tally[1], atMost);
}

// The ctest entry that runs these tests under a comma-decimal locale sets
// PONTIVAR_DECIMAL_COMMA; there the locale must really be in effect, or those
// runs would prove nothing.
TEST(SavedFileText, TheDesktopsLocaleIsInEffectWhereATestRunAsksForIt) {
    if (std::getenv("PONTIVAR_DECIMAL_COMMA") == nullptr) GTEST_SKIP() << "not asked for";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",")
        << "the comma-decimal locale is missing: scripts/setup.sh generates it";
}

TEST(SavedFileText, WritingThenReadingGivesTheSameTable) {
    TableState t;
    t.chips = {1, 22, 333, 4444};
    t.bet = {2, 4, 0, 100, 0};
    t.tally[3] = {7, 8, 9};
    t.playerMode = MultiPlayer;
    t.deckCount = 2;
    t.european = false;
    t.shoePosition = 104;
    // Two decks, the second in upper case.
    const std::vector<std::string> deck = wholeDeck();
    for (size_t i = 1; i <= 104; ++i) t.shoe[i] = deck[(i - 1) % 52];
    for (size_t i = 53; i <= 104; ++i) {
        for (char& c : t.shoe[i]) c = static_cast<char>(std::toupper(c));
    }
    const std::string text = savedGameText(t);
    EXPECT_EQ(text.substr(text.find("4\r\n2\r\n"), 16), "4\r\n2\r\nFalse\r\n104");
    EXPECT_EQ(text.size() - text.rfind("KD\r\n"), 4u) << "the last line ends with CR LF too";
    TableState back;
    ASSERT_TRUE(readSavedGame(text, back));
    EXPECT_EQ(back.chips, t.chips);
    EXPECT_EQ(back.bet, t.bet);
    EXPECT_EQ(back.tally, t.tally);
    EXPECT_EQ(back.shoe, t.shoe);
}

TEST(SavedFileText, NumbersAreReadAsTheStartOfTheLine) {
    const struct {
        const char* line;
        std::optional<long long> value;
    } cases[] = {{"42", 42},
                 {"  -7", -7},
                 {"12abc", 12},
                 {"abc", 0},
                 {"", 0},
                 {"2.5", 2},
                 {"3.5", 4},
                 {"1e3", 1000},
                 {"+8", 8},
                 {"1e999", std::nullopt},
                 {"-40000", std::nullopt},
                 {"32767", 32767}};
    for (const auto& c : cases) {
        EXPECT_EQ(readNumber(c.line, INT16_MIN, INT16_MAX), c.value) << c.line;
    }
}

}  // namespace
