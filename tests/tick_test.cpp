// The tick as a frame: its steps in order, the key buffer, and the phase chain
// with the cases in which one block leads into the next in the same tick.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "harness/harness.h"

namespace {

// The real form with its phase blocks watched: each records that it ran and
// then does what the test scripts for it.
class ChainProbe : public Blackjack {
public:
    using Blackjack::Blackjack;
    using Action = std::function<BlockResult(ChainProbe&)>;
    // Each entry is the block name, "@" and the key code the block saw, so pressing Right gives
    // "betting@39" and a tick without a key gives "betting@0".
    std::vector<std::string> ran;
    // Keyed by the same names as in ran; a block whose name has no entry falls back to its default
    // in run.
    std::map<std::string, Action> actions;

protected:
    // Only the title block falls back to the real game's handling, so the title screen still
    // speaks its own prompt; every other watched block just returns Continue unless a test scripts
    // it.
    BlockResult titleScreenKeys() override {
        return run("title", [&] { return Blackjack::titleScreenKeys(); });
    }
    BlockResult newGameDialogKeys() override { return run("dialog"); }
    BlockResult roundOverKeys() override { return run("roundover"); }
    BlockResult dealOneCard() override { return run("deal"); }
    BlockResult insuranceCheck() override { return run("insurancecheck"); }
    BlockResult firstHandTurn() override { return run("firsthand"); }
    BlockResult bettingKeys() override { return run("betting"); }
    BlockResult insuranceKeys() override { return run("insurance"); }
    BlockResult playerTurnKeys() override { return run("playerturn"); }
    BlockResult dealerTurn() override { return run("dealerturn"); }
    BlockResult settleRound() override { return run("settle"); }
    BlockResult optionsMenuKeys() override { return run("options"); }

private:
    // The call is logged before its action runs, so a block that changes the mode still shows up
    // in ran in the order it was reached.
    BlockResult run(
        const std::string& name,
        const std::function<BlockResult()>& otherwise = [] { return BlockResult::Continue; }) {
        // KeyCode is read at the moment the block runs, which shows whether a later block in the
        // chain was handed the same key as the first.
        ran.push_back(name + "@" + std::to_string(KeyCode));
        auto it = actions.find(name);
        // A scripted action gets the probe itself, so it can change flow.mode or the speech queue
        // before the chain picks the next block.
        return it != actions.end() ? it->second(*this) : otherwise();
    }
};

class TickTest : public ::testing::Test {
protected:
    // Every test builds the probe through the harness and uses one tick to leave start-up, so it
    // starts from a settled game.
    TickTest() {
        harness::Options o;
        o.makeForm = [](Services& s) { return std::make_unique<ChainProbe>(s); };
        h = std::make_unique<harness::Harness>(o);
        h->start();
        h->tick();  // leaves start-up
        // Cleared after that first tick so that the log holds only blocks run by the test itself.
        probe().ran.clear();
    }
    // The cast holds because makeForm above always builds a ChainProbe.
    ChainProbe& probe() { return static_cast<ChainProbe&>(*h->form); }
    // Puts the game in a phase with nothing queued and the voice idle.
    void enter(int mode) {
        // Waiting comes first: the ticks it runs may speak or change state, and anything set
        // before it could be overwritten.
        h->waitForPlayer();
        probe().flow.mode = mode;
        probe().engine.speechQueue.clear();
        probe().engine.speechBusy = 0;
        // Cleared last because the ticks run by waitForPlayer may have logged blocks of the old
        // phase.
        probe().ran.clear();
    }
    // Builds a scripted block that moves the game to the given mode and returns the given result.
    // With Continue the chain may go on into the new mode's block in the same tick, and with
    // ToPump it stops there.
    static ChainProbe::Action setsMode(int mode, BlockResult result) {
        return [mode, result](ChainProbe& p) {
            p.flow.mode = mode;
            return result;
        };
    }
    std::unique_ptr<harness::Harness> h;
};

// Uses its own harness because the fixture has already spent the start-up tick.
TEST_F(TickTest, FirstTickOnlyLeavesStartupAndKeepsAnEarlyKeyForTheSecond) {
    harness::Options o;
    o.makeForm = [](Services& s) { return std::make_unique<ChainProbe>(s); };
    harness::Harness fresh(o);
    fresh.start();
    auto& p = static_cast<ChainProbe&>(*fresh.form);
    fresh.press(vk::Space);
    fresh.tick();
    EXPECT_EQ(p.flow.mode, OpeningScreen);
    // The key pressed before the first tick is still waiting in the buffer after that tick.
    EXPECT_EQ(p.flow.keyBuffer.size(), 2u);
    EXPECT_TRUE(p.ran.empty());
    EXPECT_EQ(fresh.transcript.size(), 0u) << "the pump must not run in the start-up tick";

    // The second tick hands the early Space (code 32) to the title block, its first run.
    fresh.tick();
    EXPECT_EQ(p.ran, std::vector<std::string>{"title@32"});
    // The early key cancelled the welcome; the title screen's prompt is said instead.
    EXPECT_EQ(fresh.transcript.texts("say"),
              std::vector<std::string>{
                  "Press function key F 9 to start a new game, or function key F 1 for help. "});
}

// Two presses before one tick: Left is dropped and the betting block sees only Right (39).
TEST_F(TickTest, OnlyTheLastOfTwoKeysBetweenTicksIsHandled) {
    enter(Betting);
    h->press(vk::Left);
    h->press(vk::Right);
    h->tick();
    EXPECT_EQ(probe().ran, std::vector<std::string>{"betting@39"});
    h->tick();
    EXPECT_EQ(probe().ran.size(), 2u);
    EXPECT_EQ(probe().ran[1], "betting@0") << "a tick without a key sees key code 0";
}

// The queue holds three tab-separated phrases. The first tick takes only "first" for the voice,
// and the other two wait their turn.
TEST_F(TickTest, AnyKeyEmptiesTheQueueButTheVoiceFinishesItsPhrase) {
    enter(Betting);
    probe().engine.speechQueue = "first\tsecond\tthird";
    h->tick();
    ASSERT_EQ(h->transcript.texts("say").back(), "first");
    h->press(vk::Shift, 1);  // a modifier alone is a key like any other
    h->tick();
    // The key cleared what was still queued, yet the voice is still speaking, so "first" is said
    // to the end and nothing else follows.
    EXPECT_EQ(probe().engine.speechQueue, "");
    EXPECT_EQ(h->voice.RunningState(), plat::Voice::Speaking);
    h->waitForPlayer();
    EXPECT_EQ(h->transcript.texts("say").back(), "first");
}

TEST_F(TickTest, ChainRunsBlocksInOrderAndFollowsModeChangesWithinTheTick) {
    // One row per chain case: the starting mode, the key (0 means none is pressed), the current
    // hand, the scripted blocks, the blocks expected to run in order and the mode expected
    // afterwards.
    struct Case {
        const char* name;
        int mode;
        int key;
        int currentHand;
        std::map<std::string, ChainProbe::Action> actions;
        std::vector<std::string> expected;
        int modeAfter;
    };
    // Continue into a new mode does not always chain: in the table, betting into DealFirstCards
    // stops after one block, but deal into DealComplete goes on into the insurance check.
    const std::vector<Case> cases = {
        {"dealer's second card, no ace: deal, insurance check and first turn in one tick",
         DealSecondCards,
         0,
         0,
         {{"deal", setsMode(DealComplete, BlockResult::Continue)},
          {"insurancecheck", setsMode(PlayerTurn, BlockResult::Continue)}},
         {"deal@0", "insurancecheck@0", "firsthand@0"},
         PlayerTurn},
        {"dealer's ace: the insurance offer ends the chain",
         DealSecondCards,
         0,
         0,
         {{"deal", setsMode(DealComplete, BlockResult::Continue)},
          {"insurancecheck", setsMode(Insurance, BlockResult::ToPump)}},
         {"deal@0", "insurancecheck@0"},
         Insurance},
        {"closing insurance hands the same Enter to the player turn",
         Insurance,
         vk::Enter,
         0,
         {{"insurance", setsMode(PlayerTurn, BlockResult::Continue)}},
         {"insurance@13", "playerturn@13"},
         PlayerTurn},
        {"dialog closed into a pending settlement settles in the same tick",
         NewGameDialog,
         vk::Escape,
         0,
         {{"dialog", setsMode(Settlement, BlockResult::Continue)}},
         {"dialog@27", "settle@27"},
         Settlement},
        {"dialog closed into round over",
         NewGameDialog,
         vk::Escape,
         0,
         {{"dialog", setsMode(RoundOver, BlockResult::Continue)}},
         {"dialog@27", "roundover@27"},
         RoundOver},
        {"betting Enter into the deal goes no further this tick",
         Betting,
         vk::Enter,
         0,
         {{"betting", setsMode(DealFirstCards, BlockResult::Continue)}},
         {"betting@13"},
         DealFirstCards},
        {"first hand's turn ends the chain", PlayerTurn, 0, 0, {}, {"firsthand@0"}, PlayerTurn},
        {"a hand in play gets the player-turn block",
         PlayerTurn,
         vk::Up,
         2,
         {},
         {"playerturn@38"},
         PlayerTurn},
        {"dealer's turn then settlement waits for the next tick",
         DealerTurn,
         0,
         0,
         {{"dealerturn", setsMode(Settlement, BlockResult::ToPump)}},
         {"dealerturn@0"},
         Settlement},
        {"title screen without a key runs nothing", OpeningScreen, 0, 0, {}, {}, OpeningScreen},
        {"options menu", OptionsMenu, vk::Down, 0, {}, {"options@40"}, OptionsMenu},
        {"round over", RoundOver, vk::Space, 0, {}, {"roundover@32"}, RoundOver},
    };
    // Each case starts from enter, so no earlier case's speech or log can leak into it.
    for (const Case& c : cases) {
        enter(c.mode);
        // Set before the tick because in PlayerTurn the hand picks the block: hand 0 runs
        // firsthand, and hand 2 runs playerturn.
        probe().table.currentHand = c.currentHand;
        // The cases' actions replace, not add to, whatever the previous case scripted.
        probe().actions = c.actions;
        if (c.key != 0) h->press(c.key);
        h->tick();
        EXPECT_EQ(probe().ran, c.expected) << c.name;
        EXPECT_EQ(probe().flow.mode, c.modeAfter) << c.name;
    }
}

// Queued with sayit, two phrases take four ticks to say, so the deal block must stay idle while
// the pump has seen the voice speaking.
TEST_F(TickTest, TheWaitingBlocksWaitWhileThePumpSawTheVoiceSpeaking) {
    enter(DealFirstCards);
    probe().sayit("Dealing the cards");  // two phrases: four ticks of speech
    probe().sayit("to every hand");
    h->tick();  // the pump sees the voice speaking
    probe().ran.clear();
    h->tick(2);
    EXPECT_TRUE(probe().ran.empty()) << "no card while the voice speaks";
    // Within three more ticks the speech has ended and the deal block has run at least once.
    h->tick(3);
    EXPECT_FALSE(probe().ran.empty()) << "the deal goes on once the voice is silent";
}

// The same phrase is timed with voice 0 and with voice 1. Voice 0 runs no block in the first
// silent tick and voice 1 runs one, so after one more tick the counts are 1 and 2.
TEST_F(TickTest, AfterTheVoiceFallsSilentTheFirstVoiceWaitsOneTickLonger) {
    for (int voiceIndex : {0, 1}) {
        enter(DealFirstCards);
        probe().engine.voiceIndex = voiceIndex;
        probe().engine.speechQueue = "Ace of spades ";
        h->tick();  // the pump starts the phrase, two ticks long
        h->tick();  // the pump sees it speaking
        probe().ran.clear();
        h->tick();  // it has finished before this tick's status refresh
        const size_t inFirstSilentTick = probe().ran.size();
        h->tick();
        // The voice index alone decides whether the first silent tick already lets the waiting
        // block run.
        EXPECT_EQ(inFirstSilentTick, voiceIndex == 0 ? 0u : 1u) << "voice " << voiceIndex;
        EXPECT_EQ(probe().ran.size(), voiceIndex == 0 ? 1u : 2u) << "voice " << voiceIndex;
    }
}

// EndTick from the insurance block skips the pump, so the phrase it queued is neither taken nor
// spoken in that tick.
TEST_F(TickTest, InsuranceCanEndTheTickWithoutThePump) {
    enter(Insurance);
    probe().actions["insurance"] = [](ChainProbe& p) {
        p.engine.speechQueue = "not yet";
        return BlockResult::EndTick;
    };
    h->press(vk::Up);
    h->tick();
    EXPECT_EQ(probe().engine.speechQueue, "not yet");
    EXPECT_TRUE(h->transcript.texts("say").empty() ||
                h->transcript.texts("say").back() != "not yet");
}

// The timer handler is called again from inside a block, as it would be during a synchronous
// announcement.
TEST_F(TickTest, TicksThatFallDueDuringAHeldTickAreDropped) {
    enter(Betting);
    int nested = 0;
    probe().actions["betting"] = [&](ChainProbe& p) {
        // A synchronous announcement lets the event loop run; the timer's
        // tick that comes meanwhile must not run the game inside this one.
        p.Engine_Timer();
        ++nested;
        return BlockResult::Continue;
    };
    h->tick();
    // The nested call returns without running betting a second time, so ran holds one entry and
    // not two.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(probe().ran.size(), 1u);
}

// F1 from Betting saves Betting as the way back and opens page 1. Each further F1 turns one page,
// and Escape restores the phase, hides the help picture and repeats the last prompt.
TEST_F(TickTest, HelpOpensOverAnyPhaseAndEscapeReturnsWithTheLastPrompt) {
    enter(Betting);
    probe().flow.lastPrompt = "Place your bets";
    h->key(vk::F1);
    EXPECT_EQ(probe().flow.mode, Help);
    EXPECT_EQ(probe().flow.previousMode, Betting);
    EXPECT_EQ(probe().flow.helpPage, 1);
    h->key(vk::F1);  // the next page; the way back stays the same
    h->key(vk::F1);
    EXPECT_EQ(probe().flow.helpPage, 3);
    EXPECT_EQ(probe().flow.previousMode, Betting);
    h->key(vk::Space);  // any other key only empties the queue
    EXPECT_EQ(probe().flow.mode, Help);
    probe().ran.clear();
    h->key(vk::Escape);
    EXPECT_EQ(probe().flow.mode, Betting);
    EXPECT_FALSE(probe().ctl.imgHelp->Visible);
    EXPECT_EQ(h->transcript.texts("say").back(), "Place your bets");
    // The restored phase's block is not handed the Escape: Help close ends the chain.
    EXPECT_TRUE(probe().ran.empty());
}

// Help is opened over each overlay in turn, and the overlay's own previousMode (Betting) must come
// through the help visit unchanged.
TEST_F(TickTest, HelpOverAnOverlayLeavesTheOverlaysWayBackIntact) {
    for (int overlay : {OptionsMenu, NewGameDialog}) {
        enter(overlay);
        probe().flow.previousMode = Betting;
        h->key(vk::F1);
        ASSERT_EQ(probe().flow.mode, Help);
        h->key(vk::Escape);
        EXPECT_EQ(probe().flow.mode, overlay);
        EXPECT_EQ(probe().flow.previousMode, Betting) << "the overlay must still lead back";
    }
}

// Insurance's key pictures are shown and then replaced while help is open; after Escape the
// picture and its visibility must be back.
TEST_F(TickTest, HelpGivesBackTheKeyPicturesOfAPhaseWhoseScreenIsNotLaidOutAgain) {
    enter(Insurance);
    plat::Control& left = probe().ctl.imgKey(0);
    left.LoadPicture("cl-0.gif");
    left.Visible = true;
    h->key(vk::F1);
    EXPECT_NE(left.Picture, "cl-0.gif");
    h->key(vk::Escape);
    EXPECT_EQ(left.Picture, "cl-0.gif");
    EXPECT_TRUE(left.Visible);
}

}  // namespace
