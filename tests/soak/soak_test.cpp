// The soak's checks find the faults they are there for, its clicks reach only
// what a player can see, and a failing seed leaves a replay that shows the
// fault again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "flow/saved_files.h"
#include "game_fixture.h"
#include "harness/replay_script.h"
#include "soak/checked_player.h"
#include "soak/input_choice.h"
#include "soak/invariants.h"
#include "soak/resume_check.h"
#include "soak/soak_run.h"
#include "table/shoe.h"

namespace {

namespace fs = std::filesystem;

// Each line ends with a newline, and no lines give an empty string, so an expected "" means no
// problems at all.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// A game in its first betting round, one player, one deck.
class SoakChecks : public GameTest {
protected:
    // The game is waited on before and after the keys, so every test starts from a settled betting
    // phase.
    SoakChecks() {
        h->waitForPlayer();
        h->key(vk::F9);
        h->key(vk::Enter);
        h->waitForPlayer();
    }
};

TEST_F(SoakChecks, AGameAsPlayedHoldsEveryRule) {
    EXPECT_EQ(joined(soak::tableProblems(game())), "");
}

TEST_F(SoakChecks, EachBrokenRuleIsFound) {
    struct Case {
        const char* broken;
        std::function<void(Blackjack&)> breakIt;
        const char* found;
    };
    // The cards in one deck; shoe positions below are counted against it.
    const int n = 52;
    const Case cases[] = {
        {"chips below 0", [](Blackjack& g) { g.table.chips[1] = -2; }, "seat 1 holds -2 chips"},
        {"a bet above 100", [](Blackjack& g) { g.table.bet[2] = 102; }, "bet of hand 2 is 102"},
        {"bets beyond the pool",
         [](Blackjack& g) {
             // 60 and 50 make 110, beyond the pool of 100 that the message names.
             g.table.bet[1] = 60;
             g.table.bet[2] = 50;
         },
         "bets add up to 110 with a pool of 100"},
        {"an odd bet of one player", [](Blackjack& g) { g.table.bet[3] = 7; }, "odd: 7"},
        {"a player's bet beyond the seat",
         [](Blackjack& g) {
             g.table.playerMode = MultiPlayer;
             g.table.chips[2] = 5;
             g.table.bet[2] = 10;
         },
         "player 2 bets 10 with 5 chips"},
        {"a card twice in the shoe", [](Blackjack& g) { g.table.shoe[5] = g.table.shoe[6]; },
         "does not hold every card once a deck"},
        {"no card in a slot", [](Blackjack& g) { g.table.shoe[9] = "Xx"; }, "\"Xx\", no card"},
        {"the position beyond the shoe", [](Blackjack& g) { g.table.shoePosition = 313; },
         "outside the shoe"},
        {"betting on a shoe past its reserve", [&](Blackjack& g) { g.table.shoePosition = n - 10; },
         "betting opened on a shoe with 10 cards left"},
        {"a seat beyond the fourth", [](Blackjack& g) { g.table.selection = 5; },
         "the selection is 5 in phase 1"},
        {"an unknown phase", [](Blackjack& g) { g.flow.mode = 42; }, "the phase is 42"},
        {"one slot dealt twice",
         [](Blackjack& g) {
             g.flow.mode = PlayerTurn;
             g.table.hands[1][1] = 3;
             g.table.hands[2][2] = 3;
         },
         "hand 2 holds slot 3, which is already on the table"},
        {"a double the pool cannot cover",
         [](Blackjack& g) {
             g.flow.mode = PlayerTurn;
             g.table.chips[1] = 30;
             g.table.bet[1] = 20;
             g.table.hands[1] = {12, 1, 2};
             g.table.isDoubled[1] = true;
         },
         "the round stakes 40 chips of a pool of 30"},
        {"a broken fresh deck in the first slots",
         [](Blackjack& g) {
             g.flow.mode = DealerTurn;
             g.table.reshuffleDue = true;
             g.table.shoePosition = 20;
             // With the reshuffle due in the dealer's turn, slots 1 to 52 must hold a whole fresh
             // deck; a duplicate at slot 3 breaks it.
             g.table.shoe[3] = g.table.shoe[4];
         },
         "the fresh deck in slots 1 to 52 is not whole"},
        {"no fresh deck after the shoe",
         [&](Blackjack& g) {
             g.flow.mode = DealerTurn;
             // Position 57 lies past the one deck, so slots 53 to 104 must hold a fresh deck, and
             // these are untouched here.
             g.table.shoePosition = n + 5;
         },
         "the fresh deck in slots 53 to 104 is not whole"},
    };
    // Every case starts from this same table and flow, so one breakage never carries into the
    // next. The expected text only has to appear somewhere in the joined problems.
    const TableState table = game().table;
    const FlowState flow = game().flow;
    for (const Case& c : cases) {
        game().table = table;
        game().flow = flow;
        c.breakIt(game());
        EXPECT_NE(joined(soak::tableProblems(game())).find(c.found), std::string::npos)
            << c.broken << ": " << joined(soak::tableProblems(game()));
    }
}

TEST_F(SoakChecks, AShoeRefilledForARoundIsSound) {
    TableState& t = game().table;
    game().flow.mode = DealerTurn;
    // A round that ran past the one deck: a fresh deck after it.
    for (size_t i = 1; i <= 52; ++i) t.shoe[52 + i] = t.shoe[i];
    t.shoePosition = 60;
    EXPECT_EQ(joined(soak::tableProblems(game())), "");
    // Used up, and remade before it deals again: its slots no longer matter
    // (a game left in a round that refilled its first slots comes back so).
    t.shoePosition = 52;
    t.shoe[3] = t.shoe[4];
    game().flow.mode = OpeningScreen;
    EXPECT_EQ(joined(soak::tableProblems(game())), "");
}

TEST_F(SoakChecks, ChipsMoveOnlyWhenTheyMay) {
    const struct {
        const char* step;
        int before;
        int after;
        int chips;  // of seat 1 after the step, from 100
        bool allowed;
    } cases[] = {
        {"settled", Settlement, RoundOver, 120, true},
        {"settled, the game over", Settlement, OpeningScreen, 0, true},
        {"settled after the new-game dialog closed", NewGameDialog, RoundOver, 80, true},
        {"a surrender", PlayerTurn, DealerTurn, 95, true},
        {"a surrender that pays", PlayerTurn, PlayerTurn, 105, false},
        {"while betting", Betting, Betting, 98, false},
        {"at insurance", Insurance, Insurance, 95, false},
        {"in the dealer's turn", DealerTurn, Settlement, 90, false},
    };
    for (const auto& c : cases) {
        // Each case sets the phase before and after a step and seat 1's chips from 100. For
        // example, in "a surrender that pays", chips that rise to 105 while still in PlayerTurn
        // are refused. The chips are put back to 100 after every case.
        soak::Ledger before = soak::ledgerOf(game());
        before.phase = c.before;
        game().flow.mode = c.after;
        game().table.chips[1] = c.chips;
        EXPECT_EQ(soak::stepProblems(before, game()).empty(), c.allowed) << c.step;
        game().table.chips[1] = 100;
    }
    // A new game deals 100 to every seat; another sum is no new game.
    soak::Ledger before = soak::ledgerOf(game());
    before.phase = NewGameDialog;
    // Sums before a new game do not matter. Once the new game has dealt 100 to every seat, any
    // other amount, like 90, is reported.
    before.chips = {7, 0, 300, 100};
    game().flow.mode = Betting;
    EXPECT_EQ(joined(soak::stepProblems(before, game())), "");
    game().table.chips[2] = 90;
    EXPECT_NE(joined(soak::stepProblems(before, game())).find("chips moved"), std::string::npos);
    // Counts of wins, losses and draws only grow.
    before = soak::ledgerOf(game());
    // Before holds 4 and the game now holds 0, so that count fell.
    before.tally[3][2] = 4;
    EXPECT_NE(joined(soak::stepProblems(before, game())).find("hand 3 went down from 4 to 0"),
              std::string::npos);
}

// Empty or blank phrases, phrases of punctuation alone, negative numbers, nan and inf are faults.
// Words only containing such letters ("Infinite", "minus3") are not, and neither are empty gaps
// between words.
TEST(SoakPhrases, PhrasesWithAFaultInThemAreFound) {
    const struct {
        const char* phrase;
        bool faulty;
    } cases[] = {
        {"", true},
        {"  \t ", true},
        {", .", true},
        {"you have -1 chips", true},
        {"The current bet is -4", true},
        {"The total is nan", true},
        {"NaN chips", true},
        {"you have inf chips", true},
        {"you have 100 chips", false},
        {"multi-player game", false},
        {"The high low - card counting score - is minus3", false},
        {"Your Blackjack pays 3 to 2", false},
        {"Infinite banana", false},
        {"your cards are  and ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!soak::phraseProblem(c.phrase).empty(), c.faulty) << "\"" << c.phrase << "\"";
    }
}

// A game left with F12 in its first betting round, and the game started again
// on the same folder and settings.
class SoakResume : public ::testing::Test {
protected:
    // The members are built first, second on first's folder; the body then plays first, leaves it
    // with F12 and only then starts second. Both share settings, so the voice settings carry over
    // as they would between two starts. The OK is queued before F12 for the box that follows it.
    SoakResume() {
        first.start();
        first.waitForPlayer();
        first.key(vk::F9);
        first.key(vk::Enter);
        first.waitForPlayer();
        first.confirm.answer(true);
        first.key(vk::F12);
        left = soak::leftGame(*first.form, true);
        second.start();
    }
    harness::Options on(const std::string& folder) {
        harness::Options options;
        options.userFolder = folder;
        options.settings = &settings;
        return options;
    }
    harness::MemorySettings settings;
    harness::Harness first{on("")};
    harness::Harness second{on(first.folder())};
    soak::LeftGame left;
};

TEST_F(SoakResume, TheGameLeftComesBack) {
    ASSERT_TRUE(first.ended());
    EXPECT_EQ(soak::resumeProblem(left, *second.form), "");
}

TEST_F(SoakResume, WhatDoesNotComeBackIsFound) {
    const struct {
        const char* changed;
        std::function<void(soak::LeftGame&)> change;
        const char* found;
    } cases[] = {
        {"chips", [](soak::LeftGame& l) { l.table.chips[1] = 50; }, "chips 50 came back as 100"},
        {"voice", [](soak::LeftGame& l) { l.voiceIndex = 2; }, "voice 2 at speed 2 came back"},
        {"files emptied", [](soak::LeftGame& l) { l.kept = false; },
         "a game left with its files emptied is offered again"},
        {"a dry shoe", [](soak::LeftGame& l) { l.table.shoePosition = 60; },
         "a shoe that ran dry came back with"},
        {"a shoe never built", [](soak::LeftGame& l) { l.table.shoePosition = kShoeSize; },
         "the shoe position 312 came back as 0"},
    };
    // Each case alters a copy of the game left, so the comparison is always with the real second
    // start.
    for (const auto& c : cases) {
        soak::LeftGame changed = left;
        c.change(changed);
        EXPECT_NE(soak::resumeProblem(changed, *second.form).find(c.found), std::string::npos)
            << c.changed << ": " << soak::resumeProblem(changed, *second.form);
    }
}

// A game whose betting keys do `fault` on Up.
class FaultyForm : public Blackjack {
public:
    // Every betting key passes through; only Up runs the fault first, inside the event the
    // player's key sets off.
    FaultyForm(Services& services, std::function<void(Blackjack&)> fault)
        : Blackjack(services), fault_(std::move(fault)) {}

protected:
    BlockResult bettingKeys() override {
        if (KeyCode == vk::Up) fault_(*this);
        return Blackjack::bettingKeys();
    }

private:
    std::function<void(Blackjack&)> fault_;
};

TEST(SoakPlayer, FindsWhatGoesWrongInAStep) {
    const struct {
        const char* fault;
        std::function<void(Blackjack&)> doIt;
        const char* found;
    } cases[] = {
        {"an exception", [](Blackjack&) { throw std::out_of_range("bet(6)"); },
         "a fault inside an event: bet(6)"},
        {"a phrase", [](Blackjack& g) { g.sayit("you have -1 chips"); }, "\"-1\""},
        {"a notice", [](Blackjack& g) { g.svc.confirm.notify("The game could not be saved."); },
         "the game reported a fault to the player: The game could not be saved."},
        {"the table", [](Blackjack& g) { g.table.chips[1] = -5; }, "seat 1 holds -5 chips"},
    };
    for (const auto& c : cases) {
        harness::Options options;
        options.makeForm = [&](Services& svc) { return std::make_unique<FaultyForm>(svc, c.doIt); };
        harness::Harness h(options);
        h.start();
        soak::Stats stats;
        soak::CheckedPlayer player(h, stats);
        // These inputs bring the game into betting, and each must run clean, so any fault found
        // later comes from Up.
        for (const char* line : {"tick 3", "key F9", "tick 1", "key Enter", "tick 30", "key Right",
                                 "tick 1", "key Down", "tick 1"}) {
            ASSERT_EQ(player.run(line), "") << c.fault << ", " << line;
        }
        // The key line itself reports nothing. Its fault shows in the tick that follows, and
        // ticksRun of 1 proves the check stops after the first of the five ticks.
        EXPECT_EQ(player.run("key Up"), "") << c.fault;
        const std::string found = player.run("tick 5");
        EXPECT_NE(found.find(c.found), std::string::npos) << c.fault << ": " << found;
        EXPECT_EQ(player.ticksRun(), 1) << c.fault;
    }
}

// The control a script's click line names, or null.
const plat::Control* named(const Blackjack& g, const std::string& line) {
    // Skips "click ". For "click lblBet(1)" the name is lblBet and the index 1; with no
    // parentheses the index is -1.
    std::string name = line.substr(6);
    int index = -1;
    const size_t open = name.find('(');
    if (open != std::string::npos) {
        index = std::stoi(name.substr(open + 1));
        name = name.substr(0, open);
    }
    // For these two lists the number in parentheses is not compared with the control's index.
    const bool list = name == "lstMenu" || name == "lstMenu2";
    for (int i = 0; i < g.ctl.Controls.Count(); ++i) {
        const plat::Control& c = g.ctl.Controls.at(i);
        if (c.name() == name && (list || c.index() == index)) return &c;
    }
    return nullptr;
}

TEST_F(SoakChecks, ClicksGoOnlyToControlsInSight) {
    soak::Dice dice(7);
    const soak::Style style;
    int clicks = 0;
    std::ostream nowhere(nullptr);
    // 3000 steps from seed 7. Each click line must name an existing control that is visible in the
    // phase it is made in.
    for (int step = 0; step < 3000; ++step) {
        if (h->ended()) {
            // Left by a click on F12's picture: the next game.
            h = std::make_unique<harness::Harness>();
            h->start();
        }
        const std::string line = soak::nextInput(game(), style, dice);
        if (line.rfind("click ", 0) == 0) {
            const plat::Control* c = named(game(), line);
            ASSERT_NE(c, nullptr) << line;
            EXPECT_TRUE(c->Visible) << line << " in phase " << game().flow.mode;
            ++clicks;
        }
        // Every box is cancelled.
        h->confirm.answer(false);
        // Each step runs its input and then 1 to 7 ticks, going round with the step number.
        std::istringstream script(line + "\ntick " + std::to_string(1 + step % 7) + "\n");
        harness::runScript(script, nowhere, nowhere, *h);
    }
    h->transcript.onEvent = nullptr;
    // More than 250 clicks shows that the visibility check was really exercised.
    EXPECT_GT(clicks, 250);
}

TEST_F(SoakChecks, TheFrontMostControlTakesAClick) {
    const FormControls& c = game().ctl;
    const plat::Control& bet = c.lblBet(1);
    // The centre of hand 1's bet label. Once it is hidden, the point must go to something behind
    // it or to nothing.
    const float x = bet.Left + bet.Width / 2;
    const float y = bet.Top + bet.Height / 2;
    EXPECT_EQ(soak::clickTarget(c, x, y), &bet);
    game().ctl.lblBet(1).Visible = false;
    EXPECT_NE(soak::clickTarget(c, x, y), &bet);
    // An open list lies over everything.
    game().lblMenu_Click();
    const plat::Control& menu = *c.lstMenu;
    EXPECT_EQ(soak::clickTarget(c, menu.Left + 10, menu.Top + 10), &menu);
}

// One player, one deck, `bet` on hand 1, a freshly shuffled shoe.
std::string savedGame(int bet) {
    TableState t;
    t.chips = {100, 100, 100, 100};
    t.bet = {bet, 0, 0, 0, 0};
    t.playerMode = SinglePlayer;
    t.deckCount = 1;
    t.shoePosition = 0;
    // A fixed seed, so every call builds the same shoe.
    plat::RandomSource random(5);
    const std::vector<std::string> deck = shuffledDeck(random);
    for (size_t i = 1; i <= 52; ++i) t.shoe[i] = deck[i];
    return savedGameText(t);
}

class SoakFailure : public ::testing::Test {
protected:
    ~SoakFailure() override {
        std::error_code ec;
        fs::remove_all(out, ec);
    }
    // A random name keeps test runs from sharing one output folder.
    std::string out = (fs::temp_directory_path() /
                       ("pontivar-soak-test-" + std::to_string(std::random_device{}())))
                          .string();
};

TEST_F(SoakFailure, AFailingSeedLeavesAReplayThatShowsItAgain) {
    soak::RunOptions options;
    options.seed = 1;
    options.maxSteps = 50;
    options.outDir = out;
    options.replayProgram = PONTIVAR_REPLAY;
    // An odd bet, which only a saved file can hold: the game offers it.
    options.start.savedGame = savedGame(11);
    options.start.settings["Tovrik/R58/Voice"] = "1";
    const soak::RunResult r = soak::runSeed(options);

    ASSERT_TRUE(r.failed);
    EXPECT_NE(r.failure.find("odd: 11"), std::string::npos) << r.failure;
    EXPECT_TRUE(r.reproduced);
    // The failing folder holds everything replay.sh needs: the script, the start files laid out
    // under cache/ and config/, and the note.
    for (const char* file : {"replay.script", "replay.sh", "failure.txt",
                             "cache/pontivar/tovrikblackjackgame.tmp", "config/Tovrik.conf"}) {
        EXPECT_TRUE(fs::exists(r.folder + "/" + file)) << file;
    }
    // The replay runner finds the game and the voice the session started from.
    const std::string transcript = out + "/transcript.txt";
    // replay.sh plays from a temporary copy, so the folder still holds voice "1" when it is read
    // back below.
    ASSERT_EQ(std::system(("sh " + r.folder + "/replay.sh > " + transcript).c_str()), 0);
    const std::string heard = soak::readWholeFile(transcript).value_or("");
    EXPECT_NE(heard.find("Resuming an unfinished single-player game."), std::string::npos) << heard;
    EXPECT_EQ(soak::readStartHome(r.folder).settings["Tovrik/R58/Voice"], "1");
}

TEST_F(SoakFailure, ACheckedReplayStopsAtTheLineThatBreaksARule) {
    // An odd bet of one player, which only a saved file can hold, is let in
    // by resuming the game: the betting round it opens breaks the rule.
    const std::string folder = out + "/session";
    soak::StartFiles files;
    files.savedGame = savedGame(11);
    std::string error;
    ASSERT_TRUE(soak::writeStartFiles(files, folder, error)) << error;
    ASSERT_TRUE(soak::writeWholeFile(folder + "/replay.script",
                                     "# resume\ntick 3\nkey Enter\ntick 40\nkey Right\ntick 3\n",
                                     error));
    const soak::CheckResult r = soak::checkFolder(folder);
    EXPECT_EQ(r.line, 4);
    EXPECT_NE(r.fault.find("the bet of hand 1 is odd: 11"), std::string::npos) << r.fault;
}

}  // namespace
