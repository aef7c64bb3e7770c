// However the program ends, the game is kept as F12 keeps it: the window
// closed, the system asking it to end, the desktop logging out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "flow/saved_files.h"
#include "game_window.h"
#include "platform/window/hold_gate.h"
#include "player_folder.h"
#include "program_end.h"

namespace {

namespace fs = std::filesystem;

class GameKept : public PlayerFolderTest {
protected:
    // A new one-player game with `chips` in the pool, dealt and waiting for
    // the player's choice.
    std::unique_ptr<harness::Harness> midRound(int chips) {
        auto h = startNewGame();
        h->form->table.chips[1] = chips;
        h->key(vk::Enter);
        h->waitForPlayer();
        return h;
    }
    // What the next start offers, resumed: the phase it reaches and the table.
    void expectResumedWith(int chips, int bet, int shoePosition) {
        auto next = start();
        ASSERT_TRUE(next->form->flow.canResume);
        next->tick();
        next->waitForPlayer();
        next->key(vk::Enter);
        next->waitForPlayer();
        EXPECT_EQ(next->form->flow.mode, Betting);
        EXPECT_EQ(next->form->table.chips[1], chips);
        EXPECT_EQ(next->form->table.bet[1], bet);
        // The cards of the round left are gone from the shoe: the next
        // start does not deal them again.
        if (shoePosition <= 52 - 26) {
            EXPECT_EQ(next->form->table.shoePosition, shoePosition);
        }
    }
};

TEST_F(GameKept, InTheMiddleOfARoundTheChipsAndTheShoeAreKeptAsTheyStand) {
    auto h = midRound(146);
    Blackjack& g = *h->form;
    ASSERT_EQ(g.flow.mode, PlayerTurn) << "the fixed shuffle gave no choice to make";
    const int position = g.table.shoePosition;
    ASSERT_GT(position, 0);
    g.engine.voiceIndex = 2;
    const size_t before = h->transcript.size();
    g.Form_Unload(3000);
    EXPECT_FALSE(h->ended()) << "the desktop only asked: the game goes on";
    EXPECT_EQ(h->transcript.size(), before) << "nothing is said or shown on the way out";
    EXPECT_EQ(settings.values.size(), 2u) << "the voice settings are stored too";
    EXPECT_EQ(readFile(dir / kPreferencesFile).size(), 20 * 3u);
    h.reset();
    expectResumedWith(146, 10, position);
}

TEST_F(GameKept, AfterF12NothingMoreIsWritten) {
    for (const int shift : {0, 1}) {
        SCOPED_TRACE(shift == 0 ? "F12" : "Shift+F12");
        auto h = midRound(120);
        h->confirm.answer(true);
        h->key(vk::F12, shift);
        ASSERT_TRUE(h->ended());
        const std::string game = readFile(dir / kSavedGameFile);
        h->form->table.chips[1] = 7;
        h->form->Form_Unload(3000);
        EXPECT_EQ(readFile(dir / kSavedGameFile), game) << "F12 had the last word";
        EXPECT_EQ(game.empty(), shift > 0);
    }
}

TEST_F(GameKept, AfterF12ChoseToLeaveUnsavedNothingIsWritten) {
    auto h = midRound(120);
    // The deal has kept the game already.
    fs::remove(dir / kSavedGameFile);
    fs::create_directories(dir / kSavedGameFile / "inside");
    h->confirm.answer(true);
    h->key(vk::F12);
    ASSERT_FALSE(h->ended());
    fs::remove_all(dir / kSavedGameFile);
    h->key(vk::F12);
    ASSERT_TRUE(h->ended());
    h->form->Form_Unload(3000);
    EXPECT_FALSE(fs::exists(dir / kSavedGameFile)) << "the player chose to leave without saving";
}

// The real window and event loop: the window manager's close (Alt+F4, the
// close button) ends the program, and the game is kept on the way.
TEST_F(GameKept, ClosingTheWindowKeepsTheGame) {
    for (const bool held : {false, true}) {
        // A phrase said in the middle of a tick holds the game: a close that
        // comes then is taken once the tick has ended, as a key is.
        SCOPED_TRACE(held ? "while a phrase holds the game" : "at rest");
        auto h = midRound(146);
        ASSERT_EQ(h->form->flow.mode, PlayerTurn);
        const int position = h->form->table.shoePosition;
        plat::HoldGate gate;
        int status = -1;
        bool closedInTheHold = false;
        bool endedInTheHold = false;
        {
            GameWindow window(*h->form, gate);
            ProgramEnd end(*qApp, *h->form, h->host, gate,
                           [](int) { ADD_FAILURE() << "left at once"; });
            end.gameLoaded();
            window.show(false);
            QTimer::singleShot(300, [&] {
                std::optional<plat::HoldGate::Scope> hold;
                if (held) hold.emplace(gate);
                closedInTheHold = window.canvas().windowHandle()->close();
                endedInTheHold = h->ended();
            });
            // Only a close that fails to end the program waits this long.
            QTimer hung;
            hung.setSingleShot(true);
            QObject::connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(99); });
            hung.start(20000);
            status = end.leave(QApplication::exec());
        }
        EXPECT_EQ(closedInTheHold, !held);
        EXPECT_EQ(endedInTheHold, !held);
        EXPECT_EQ(status, 0) << "the close did not end the program";
        EXPECT_TRUE(h->ended()) << "no tick may move the game on after it was kept";
        h.reset();
        expectResumedWith(146, 10, position);
    }
}

// A close that cannot keep the game is told, as F12's is, and the player
// stays at the table; closing again right after leaves without saving.
TEST_F(GameKept, AClosingThatCannotKeepTheGameStaysUntilClosedAgain) {
    auto h = midRound(146);
    // The deal has kept the game already.
    fs::remove(dir / kSavedGameFile);
    fs::create_directories(dir / kSavedGameFile / "inside");
    const size_t before = h->transcript.size();
    plat::HoldGate gate;
    bool firstClosed = true;
    bool secondClosed = false;
    int status = -1;
    {
        GameWindow window(*h->form, gate);
        ProgramEnd end(*qApp, *h->form, h->host, gate,
                       [](int) { ADD_FAILURE() << "left at once"; });
        end.gameLoaded();
        window.show(false);
        QTimer::singleShot(0, [&] {
            firstClosed = window.canvas().windowHandle()->close();
            secondClosed = window.canvas().windowHandle()->close();
        });
        QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
        status = end.leave(QApplication::exec());
    }
    EXPECT_FALSE(firstClosed) << "the round would be lost";
    ASSERT_EQ(h->confirm.notices.size(), 1u);
    const std::string spoken =
        "The game could not be saved: a folder is where the file should be. Close the window "
        "again to leave without saving, or press any key to go on.";
    EXPECT_TRUE(h->confirm.notices[0].starts_with(spoken + "\n\ncannot write "))
        << h->confirm.notices[0];
    EXPECT_TRUE(secondClosed);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(h->transcript.texts("say", before), std::vector<std::string>{spoken});
    EXPECT_EQ(h->transcript.texts("say-sync", before),
              std::vector<std::string>{"Leaving the programme without saving. Goodbye."});
    EXPECT_TRUE(fs::exists(dir / kSavedGameFile / "inside"));
}

}  // namespace
