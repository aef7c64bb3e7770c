/*
 * Drives the game's betting round through the shared game fixture. Each test writes the table
 * state directly and calls newround() to open betting. It then sends keys or clicks through the
 * harness and checks the bets, selection, spoken phrases, sounds and control layout that result. A
 * transcript mark taken when the round opens means only output caused by the test's own input is
 * compared. The last test builds its own harness on a fixed 1366 by 1080 screen to check the seat
 * geometry in twips.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "game_fixture.h"

namespace {

using Phrases = std::vector<std::string>;

// Seats are 1-based in table.chips and table.bet but 0-based in the arrays these helpers take and
// return, and in the ctl label indices.
class BettingTest : public GameTest {
protected:
    // Opens a betting round of a game in `playerMode` with these chips and
    // bets, on a shoe that needs no shuffle.
    void startBetting(int playerMode, std::array<int, 4> chips, std::array<int, 4> bets) {
        h->waitForPlayer();
        Blackjack& g = game();
        g.table.playerMode = playerMode;
        for (int i = 0; i < 4; ++i) {
            g.table.chips[i + 1] = chips[i];
            g.table.bet[i + 1] = bets[i];
        }
        // One deck with the shoe at its start leaves all 52 cards, far above the point where
        // newround() reshuffles, so no shuffle announcement enters the transcript.
        g.table.deckCount = 1;
        g.table.shoePosition = 0;
        // newround() does nothing while a round is in play (see
        // ANewRoundIsRefusedWhileARoundIsInPlay), so the mode is first set to one it proceeds
        // from.
        g.flow.mode = OpeningScreen;
        g.newround();
        h->waitForPlayer();
        // Transcript reads in the tests start from this mark, so only what the test's own keys and
        // clicks cause is compared.
        mark = h->transcript.size();
    }
    std::array<int, 4> bets() {
        return {game().table.bet[1], game().table.bet[2], game().table.bet[3], game().table.bet[4]};
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        // Only "sound" entries recorded since mark, such as the limit.wav expected when a raise is
        // refused.
        for (const auto& s : h->transcript.texts("sound", mark)) out.push_back(s);
        return out;
    }
    void keys(std::initializer_list<int> codes) {
        for (int code : codes) h->key(code);
    }
};

TEST_F(BettingTest, TheRoundOpensWithThePromptAndTheChips) {
    startBetting(SinglePlayer, {37, 100, 100, 100}, {10, 0, 0, 0});
    EXPECT_EQ(game().flow.mode, Betting);
    // -1 means no seat is selected when a round opens.
    EXPECT_EQ(game().table.selection, -1);
    // In single-player the prompt carries the chip count after a tab; the multi-player prompt
    // below has none.
    EXPECT_EQ(game().flow.lastPrompt,
              "Place your bets, use the arrow keys to make any changes, then press the enter key "
              "to deal\tyou have 37 chips");
    EXPECT_EQ(game().ctl.lblAmt(0).Caption(), "37 chips");
    EXPECT_EQ(game().ctl.lblBet(0).Caption(), " Bet: 10 ");
    EXPECT_FALSE(game().ctl.imgSplash->Visible);

    startBetting(MultiPlayer, {100, 100, 100, 100}, {10, 0, 0, 0});
    EXPECT_EQ(game().flow.lastPrompt,
              "Place your bets, use the arrow keys to make any changes, then press the enter key "
              "to deal");
    EXPECT_EQ(game().ctl.lblOptMenu(0).Caption(), " Multi-player Game ");
}

TEST_F(BettingTest, BetsAreBroughtWithinTheChipsWhenTheScreenIsLaidOut) {
    // Single-player: seat 1's chips pay for all four bets, taken in seat order, and a bet that
    // does not fit what is left is set to 0, not trimmed (30 chips: 10+10+10 fits and the fourth
    // 10 goes; 25 chips: the third 10 would make 30 and goes). Multi-player: each bet is capped at
    // its own seat's chips, so 5 chips with a bet of 10 gives 5.
    const struct {
        int mode;
        std::array<int, 4> chips;
        std::array<int, 4> before;
        std::array<int, 4> after;
    } cases[] = {
        {SinglePlayer, {30, 0, 0, 0}, {10, 10, 10, 10}, {10, 10, 10, 0}},
        {SinglePlayer, {25, 0, 0, 0}, {10, 10, 10, 10}, {10, 10, 0, 0}},
        {SinglePlayer, {5, 0, 0, 0}, {10, 0, 0, 0}, {0, 0, 0, 0}},
        {SinglePlayer, {100, 0, 0, 0}, {100, 2, 0, 0}, {100, 0, 0, 0}},
        {SinglePlayer, {12, 0, 0, 0}, {10, 10, 0, 0}, {10, 0, 0, 0}},
        {MultiPlayer, {5, 0, 100, 7}, {10, 10, 10, 10}, {5, 0, 10, 7}},
    };
    for (const auto& c : cases) {
        startBetting(c.mode, c.chips, c.before);
        EXPECT_EQ(bets(), c.after);
        // lblBet(3) is the fourth seat's label, so its caption must follow the corrected bet.
        EXPECT_EQ(game().ctl.lblBet(3).Caption(), " Bet: " + std::to_string(c.after[3]) + " ");
    }
}

TEST_F(BettingTest, SeatsAreSelectedRoundTheTableAndAnnounced) {
    // Seat 3 holds a single chip and no bet, so stepping onto it gives only the out-of-the-game
    // phrase instead of chips and bet.
    startBetting(MultiPlayer, {100, 40, 1, 100}, {10, 10, 0, 10});
    // From no selection, Left wraps to the last seat; Right from the last seat wraps to the first.
    const struct {
        int key;
        int selection;
        Phrases said;
    } steps[] = {
        {vk::Left, 3, {"player 4", "you have 100 chips", "The current bet is 10"}},
        {vk::Right, 0, {"player 1", "you have 100 chips", "The current bet is 10"}},
        {vk::Right, 1, {"player 2", "you have 40 chips", "The current bet is 10"}},
        {vk::Right, 2, {"player 3 is out of the game"}},
    };
    for (const auto& s : steps) {
        mark = h->transcript.size();
        h->key(s.key);
        h->waitForPlayer();
        EXPECT_EQ(game().table.selection, s.selection);
        EXPECT_EQ(said(), s.said);
        EXPECT_TRUE(game().ctl.shpSel->Visible);
        // Keyboard selection draws the highlight with DrawMode 16; a click on a bet label gives 14
        // (see the click test below).
        EXPECT_EQ(game().ctl.shpSel->DrawMode, 16);
        EXPECT_FLOAT_EQ(game().ctl.shpSel->Left, game().ctl.shpArea(s.selection).Left);
    }
}

TEST_F(BettingTest, RaisesStopAtEveryLimit) {
    // Up raises by 2 (98 to 100). A single-player raise is refused when the four bets together
    // would pass seat 1's chips: with 20 chips and bets 10 and 10, a 2 on seat 3 makes 22. Raising
    // 8 to 10 beside a 10 uses exactly 20 and passes. In multi-player, 11 chips cannot take 10 up
    // to 12. Every refusal plays limit.wav, and the pool refusal says nothing.
    const struct {
        const char* name;
        int mode;
        std::array<int, 4> chips;
        std::array<int, 4> bets;
        int seat;  // 0-based
        std::array<int, 4> after;
        Phrases said;
        bool limitSound;
    } cases[] = {
        {"98 goes to 100",
         SinglePlayer,
         {500, 0, 0, 0},
         {98, 0, 0, 0},
         0,
         {100, 0, 0, 0},
         {"100"},
         false},
        {"100 is the most, whatever the chips",
         SinglePlayer,
         {500, 0, 0, 0},
         {100, 0, 0, 0},
         0,
         {100, 0, 0, 0},
         {"The maximum bet is 100 chips"},
         true},
        {"the pool covers all four bets",
         SinglePlayer,
         {20, 0, 0, 0},
         {10, 10, 0, 0},
         2,
         {10, 10, 0, 0},
         {},
         true},
        {"a raise that just fits the pool",
         SinglePlayer,
         {20, 0, 0, 0},
         {10, 8, 0, 0},
         1,
         {10, 10, 0, 0},
         {"10"},
         false},
        {"a seat's own chips",
         MultiPlayer,
         {11, 100, 100, 100},
         {10, 0, 0, 0},
         0,
         {10, 0, 0, 0},
         {"Maximum bet"},
         true},
    };
    for (const auto& c : cases) {
        startBetting(c.mode, c.chips, c.bets);
        game().table.selection = c.seat;
        // Taken again after selection is set, so only the Up key's output is compared.
        mark = h->transcript.size();
        h->key(vk::Up);
        h->waitForPlayer();
        EXPECT_EQ(bets(), c.after) << c.name;
        EXPECT_EQ(said(), c.said) << c.name;
        EXPECT_EQ(sounds(),
                  c.limitSound ? std::vector<std::string>{"limit.wav"} : std::vector<std::string>{})
            << c.name;
    }
}

TEST_F(BettingTest, LoweringStopsAtZeroAndOddBetsStayAboveIt) {
    // Seat 1 has one chip: from 0 nothing lower exists, and from 1 a step of 2 would go below
    // zero, so both bets stay as they are and nothing is said.
    for (int start : {0, 1}) {
        startBetting(MultiPlayer, {1, 100, 100, 100}, {start, 0, 0, 0});
        game().table.selection = 0;
        mark = h->transcript.size();
        h->key(vk::Down);
        h->waitForPlayer();
        EXPECT_EQ(game().table.bet[1], start);
        EXPECT_TRUE(said().empty());
    }
    startBetting(SinglePlayer, {100, 0, 0, 0}, {10, 0, 0, 0});
    // Right from no selection picks the first seat; Down then lowers 10 by 2 to 8 and speaks the
    // new amount.
    keys({vk::Right, vk::Down});
    h->waitForPlayer();
    EXPECT_EQ(game().table.bet[1], 8);
    EXPECT_EQ(game().ctl.lblBet(0).Caption(), " Bet: 8 ");
    EXPECT_EQ(said().back(), "8");
}

TEST_F(BettingTest, SpaceReportsTheChipsAndTheBet) {
    // In multi-player, Space lists every seat's chips, including seats that hold none.
    startBetting(MultiPlayer, {100, 40, 1, 0}, {10, 10, 0, 0});
    h->key(vk::Space);
    h->waitForPlayer();
    EXPECT_EQ(said(), (Phrases{"Player 1", "you have 100 chips", "Player 2", "you have 40 chips",
                               "Player 3", "you have 1 chips", "Player 4", "you have 0 chips"}));
    startBetting(SinglePlayer, {100, 0, 0, 0}, {10, 0, 0, 0});
    h->key(vk::Space);
    h->waitForPlayer();
    EXPECT_EQ(said(), (Phrases{"You have 100 chips", "The current bet is 0",
                               "use the up or down arrow keys to change the size of your bet, "
                               "then press the enter key to deal the cards. "}));
}

TEST_F(BettingTest, EnterDealsOnlyWithABetAndMarksAHandPlayedAlone) {
    // With every bet at 0, Enter keeps the Betting mode and speaks a hint instead of dealing.
    startBetting(SinglePlayer, {100, 0, 0, 0}, {0, 0, 0, 0});
    h->key(vk::Enter);
    h->waitForPlayer();
    EXPECT_EQ(game().flow.mode, Betting);
    EXPECT_EQ(said().back(),
              "You haven't placed any bets. Use the up or down arrow keys to change the size of "
              "your bet, then press the enter key to deal the cards.");

    startBetting(SinglePlayer, {100, 0, 0, 0}, {10, 0, 0, 0});
    h->key(vk::Enter);
    // Read straight after the key, without waiting for the player, the mode is already
    // DealFirstCards.
    EXPECT_EQ(game().flow.mode, DealFirstCards);
    EXPECT_EQ(game().table.currentHand, 0);
    // Only seat 1 bets, so the hand is flagged as played alone.
    EXPECT_TRUE(game().table.soloHand);
    EXPECT_EQ(said("say-sync"), Phrases{"Dealing the cards"});

    // The next round's seats are then not named.
    startBetting(SinglePlayer, {100, 0, 0, 0}, {10, 0, 0, 0});
    h->key(vk::Right);
    h->waitForPlayer();
    // In SeatsAreSelectedRoundTheTableAndAnnounced the same key also names the player and the
    // chips.
    EXPECT_EQ(said(), Phrases{"The current bet is 10"});

    startBetting(SinglePlayer, {100, 0, 0, 0}, {10, 2, 0, 0});
    h->key(vk::Enter);
    // A second non-zero bet (2 on seat 2) makes the hand not played alone.
    EXPECT_FALSE(game().table.soloHand);
}

TEST_F(BettingTest, ABetLabelClickSelectsTheSeatAndShowsThePlusAndMinusButtons) {
    // Seat 2 (index 1) has one chip and no bet, yet a click on its label still selects it and
    // queues its bet for speech.
    startBetting(MultiPlayer, {100, 1, 100, 100}, {10, 0, 10, 10});
    ASSERT_TRUE(h->click("lblBet", 1));
    EXPECT_EQ(game().table.selection, 1);
    EXPECT_EQ(game().ctl.shpSel->DrawMode, 14);
    EXPECT_EQ(game().engine.speechQueue, "Player 2\tThe current bet is 0");
    const plat::Control& plus = game().ctl.lblOptMenu(2);
    const plat::Control& minus = game().ctl.lblOptMenu(3);
    EXPECT_EQ(plus.Caption(), "+");
    EXPECT_EQ(minus.Caption(), "-");
    EXPECT_TRUE(plus.Visible);
    // The plus button starts 600 twips in from the highlight's left edge and is a quarter of its
    // width. The minus button ends 600 twips short of its right edge, and both sit just under the
    // bet label.
    EXPECT_FLOAT_EQ(plus.Left, game().ctl.shpSel->Left + 600);
    EXPECT_FLOAT_EQ(plus.Width, game().ctl.shpSel->Width / 4);
    EXPECT_FLOAT_EQ(minus.Left + minus.Width + 600,
                    game().ctl.shpSel->Left + game().ctl.shpSel->Width);
    EXPECT_FLOAT_EQ(plus.Top, game().ctl.lblBet(1).Top + game().ctl.lblBet(1).Height);

    // Outside Betting, a click on another seat's label leaves the selection and the speech queue
    // untouched.
    game().flow.mode = PlayerTurn;
    game().engine.speechQueue.clear();
    h->click("lblBet", 3);
    EXPECT_EQ(game().table.selection, 1) << "a bet label does nothing outside betting";
    EXPECT_EQ(game().engine.speechQueue, "");
}

// The options page and the new-game dialog keep their own choices in
// `selection`; back at the table the player goes on with the seat chosen
// before (highlighted again), or with none.
TEST_F(BettingTest, AnOverlayLeftForTheTableGivesBackTheSeatChosenBeforeIt) {
    const struct {
        int mode;
        int seat;           // -1: none chosen
        const char* steps;  // keys, and clicks on the page's labels by index
    } cases[] = {
        {SinglePlayer, -1, "F8 Down Down Left Escape"},  // six decks, cancelled
        {MultiPlayer, -1, "F8 Down Down Left Escape"},
        {SinglePlayer, 1, "F8 8 Escape"},            // the " 4 " decks label
        {MultiPlayer, 2, "F8 Up Up Right Enter"},    // animation off, applied
        {SinglePlayer, 3, "F8 7 F1 Escape Escape"},  // help over the page
        {SinglePlayer, -1, "F9 Escape"},             // the new-game dialog
        {MultiPlayer, 3, "F9 Left Escape"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        startBetting(c.mode, {100, 100, 100, 100}, {10, 10, 10, 10});
        // A cancelled page keeps its choices; each case starts from the first values.
        for (int row = 1; row <= 4; ++row) game().flow.menuOption[row][2] = 0;
        // Selection starts at -1, so seat+1 presses of Right reach the seat, and none are pressed
        // for -1.
        for (int i = 0; i <= c.seat; ++i) h->key(vk::Right);
        std::istringstream steps(c.steps);
        for (std::string step; steps >> step;) {
            int key = 0;
            int shift = 0;
            // Each step is a key name or, failing that, the index of an lblOptMenu label to click.
            if (harness::parseKeyName(step, key, shift)) {
                if (key == vk::F9) h->confirm.answer(true);  // asked while betting
                h->key(key, shift);
            } else {
                ASSERT_TRUE(h->click("lblOptMenu", std::stoi(step)));
            }
        }
        h->waitForPlayer();
        ASSERT_EQ(game().flow.mode, Betting);
        EXPECT_EQ(game().table.selection, c.seat);
        EXPECT_EQ(game().ctl.shpSel->Visible, c.seat >= 0);
        if (c.seat >= 0) {
            EXPECT_FLOAT_EQ(game().ctl.shpSel->Left, game().ctl.shpArea(c.seat).Left);
        }
        // Up raises only the chosen seat, 10 to 12; with none chosen no bet moves, so this checks
        // that the selection itself came back and not only its highlight.
        h->key(vk::Up);
        std::array<int, 4> expected{10, 10, 10, 10};
        if (c.seat >= 0) expected[static_cast<size_t>(c.seat)] = 12;
        EXPECT_EQ(bets(), expected);
    }
}

TEST_F(BettingTest, TheReshuffleComesWhenFewerThan26CardsAreLeft) {
    const struct {
        // One deck of 52 at position 26 leaves 26 cards and no shuffle, while 27 leaves 25 and
        // shuffles. Two decks of 104 split the same way at 78 and 79, and the wording is singular
        // only for one deck.
        int decks;
        int position;
        const char* announced;
    } cases[] = {{1, 26, nullptr},
                 {1, 27, "Please wait a moment while I shuffle the deck"},
                 {2, 78, nullptr},
                 {2, 79, "Please wait a moment while I shuffle the decks"},
                 {6, kShoeSize, "Please wait a moment while I shuffle the decks"}};
    for (const auto& c : cases) {
        h->waitForPlayer();
        game().table.deckCount = c.decks;
        game().table.shoePosition = c.position;
        // RoundOver is a mode from which newround() goes on to open betting.
        game().flow.mode = RoundOver;
        mark = h->transcript.size();
        game().newround();
        EXPECT_EQ(game().flow.mode, Betting);
        if (c.announced == nullptr) {
            EXPECT_TRUE(said("say-sync").empty());
            EXPECT_EQ(game().table.shoePosition, c.position);
        } else {
            EXPECT_EQ(said("say-sync"), Phrases{c.announced});
            EXPECT_EQ(game().table.shoePosition, 0);
        }
    }
}

TEST_F(BettingTest, ANewRoundIsRefusedWhileARoundIsInPlay) {
    // shoePosition at kShoeSize would force a reshuffle if newround() ran, so finding it unchanged
    // shows the call did nothing.
    for (int mode : {DealFirstCards, Insurance, PlayerTurn, Settlement}) {
        game().flow.mode = mode;
        game().table.shoePosition = kShoeSize;
        game().newround();
        EXPECT_EQ(game().flow.mode, mode);
        EXPECT_EQ(game().table.shoePosition, kShoeSize);
    }
}

// 1366 pixels (20490 twips) across a screen no wider than 4:3, which the
// seats span whole; a wider one centres a 4:3 table (tested with the layouts).
// Laid out as it is, 1080 pixels high, rather than drawn larger.
TEST(BettingScreenLayout, SeatsOnA1366By1080Screen) {
    // 1366 pixels at 15 twips each make the 20490 twips of the seat maths: (20490 - 600) / 4 =
    // 4972.5 per seat, rounded to 4972. That gives lefts 600, 5572, 10544 and 15516, and the name
    // label, 600 narrower at 4372.5, rounds to 4372.
    harness::Options o;
    o.screenWidth = 1366;
    o.screenHeight = 1080;
    o.tallestScreenLaidOut = 1080;
    harness::Harness h(o);
    h.start();
    h.tick();
    Blackjack& g = *h.form;
    g.table.shoePosition = 0;
    g.newround();
    const float xs[] = {600, 5572, 10544, 15516};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(g.ctl.lblPlayer(i).Left, xs[i]);
        EXPECT_FLOAT_EQ(g.ctl.lblPlayer(i).Width, 4372) << "4372.5 rounded to even";
        EXPECT_FLOAT_EQ(g.ctl.imgPlayer(i).Top, 4050);
        EXPECT_FLOAT_EQ(g.ctl.lblBet(i).Top, 9022);
        EXPECT_FLOAT_EQ(g.ctl.shpArea(i).Width, 4972);
        // The seat area is 8100 twips high, half of the 16200 twips that 1080 pixels make.
        EXPECT_FLOAT_EQ(g.ctl.shpArea(i).Height, 8100);
        EXPECT_FLOAT_EQ(g.ctl.shpArea(i).Top, 3750);
        EXPECT_EQ(g.ctl.imgPlayer(i).Picture, h.folder() + std::to_string(i + 1) + ".gif");
    }
    // The key strip: two rows under the seats.
    const float s = g.ctl.imgKey(0).Height;
    EXPECT_FLOAT_EQ(s, 1.5f * g.ctl.lblOptMenu(1).Height);
    EXPECT_FLOAT_EQ(g.ctl.imgKey(0).Top, 12450);
    EXPECT_FLOAT_EQ(g.ctl.lblOptMenu(3).Left, 20490 / 2.0f + 75);
    // The first key caption starts after two key images of height s plus a 600-twip margin, and
    // the fourth starts 75 twips right of the centre line.
    EXPECT_FLOAT_EQ(g.ctl.lblOptMenu(1).Left, 2 * s + 600);
    EXPECT_EQ(g.ctl.lblOptMenu(1).Caption(), "Select hand");
    EXPECT_EQ(g.ctl.lblOptMenu(1).ForeColor, plat::rgb(255, 255, 0));
    EXPECT_FALSE(g.ctl.shpSel->Visible);
    for (int i = 0; i <= 4; ++i) EXPECT_TRUE(g.ctl.imgKey(i).Visible);
}

}  // namespace
