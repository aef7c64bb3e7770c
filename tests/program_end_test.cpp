// Every way out of the program goes through one end: it keeps what the
// player chose, whichever ways out follow one another, and gives the disk
// one bound for the whole end, shared by every wait of it.
#include <gtest/gtest.h>
#include <signal.h>

#include <QGuiApplication>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "flow/saved_files.h"
#include "held_disk.h"
#include "platform/window/hold_gate.h"
#include "player_folder.h"
#include "program_end.h"
#include "timed_disk.h"

namespace {

constexpr double kForEver = TimedDisk::kForEver;

class ProgramEndTest : public PlayerFolderTest {
public:
    // A start on the title screen, its files kept by `disk`, and the end
    // around it, whose leaving at once is only noted.
    void startOnTitle() { startOnTitle(disk); }
    void startOnTitle(plat::FileKeeper& files) {
        h = startOn(files);
        disk.clock = &h->host.elapsedSeconds;
        end = std::make_unique<ProgramEnd>(*qGuiApp, *h->form, h->host, gate,
                                           [this](int status) { exits.push_back(status); });
        end->gameLoaded();
    }
    double& now() { return h->host.elapsedSeconds; }
    // A new game dealt, waiting for the player: where leaving asks first.
    void midRound() {
        h->key(vk::F9);
        h->key(vk::Enter);
        h->waitForPlayer();
        h->key(vk::Enter);
        h->waitForPlayer();
        ASSERT_GT(h->form->flow.mode, BetweenRounds);
    }
    // Shift+F12 in a round, its wait cut short by a request to end.
    void emptyingCutShort() {
        midRound();
        if (HasFatalFailure()) return;
        disk.busyUntil = kForEver;
        secondPerPause(*h, [this] { h->host.requestEnd(); });
        h->confirm.answer(true);
        h->key(vk::F12, 1);
        ASSERT_FALSE(h->ended());
        disk.busyUntil = 0;
    }

    TimedDisk disk;
    std::unique_ptr<harness::Harness> h;
    plat::HoldGate gate;
    std::unique_ptr<ProgramEnd> end;
    std::vector<int> exits;
};

// The end's bound is begun once, by its first way out, and every wait of
// the end after shares it, however many ways out follow; the desktop's save
// request has a bound that an end coming within it shares, and an end long
// after it has its own.
TEST_F(ProgramEndTest, OneEndOneBound) {
    {
        SCOPED_TRACE("a request, the loop's end half a second on, then the display lost");
        disk.busyUntil = kForEver;
        startOnTitle();
        const double asked = now();
        end->requestToEnd(SIGTERM);
        EXPECT_TRUE(h->host.endAsked) << "a wait on the disk gives way";
        now() += 0.5;
        disk.waits.clear();
        EXPECT_EQ(end->leave(end->statusOr(0)), 128 + SIGTERM);
        EXPECT_EQ(disk.waits.front(), 2500) << "the bound runs from the request";
        now() += 0.05;
        disk.waits.clear();
        end->displayLost();
        EXPECT_EQ(disk.waits.front(), 0) << "no second bound";
        EXPECT_DOUBLE_EQ(now() - asked, 3.55)
            << "no wait past the bound, but for the half second of the end's line";
        EXPECT_EQ(exits, (std::vector<int>{128 + SIGTERM, ProgramEnd::kDisplayLostStatus,
                                           ProgramEnd::kDisplayLostStatus}))
            << "a writer still at work: left at once, every time";
    }
    const struct {
        const char* how;
        double endAfter;  // seconds after the save request began
        int firstWait;    // the end's first wait on the disk
    } cases[] = {
        {"the display lost within the save request's bound", 1.5, 1500},
        {"a request long after, the logout cancelled", 60, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        exits.clear();
        end.reset();
        h.reset();
        disk = {};
        startOnTitle();
        const double asked = now();
        disk.busyUntil = now() + 1;
        end->saveRequested();
        EXPECT_DOUBLE_EQ(now() - asked, 1) << "the save request waited for the disk";
        EXPECT_TRUE(exits.empty()) << "a save request ends nothing";
        now() = asked + c.endAfter;
        disk.busyUntil = kForEver;
        disk.waits.clear();
        end->displayLost();
        EXPECT_EQ(disk.waits.front(), c.firstWait);
        // And the half second of the end's line, which the save request's
        // line, just like it, did not have.
        EXPECT_DOUBLE_EQ(now() - asked, c.endAfter + c.firstWait / 1000.0 + 0.5);
    }
}

// What the player chose as they left holds against every way out that
// follows: Shift+F12's empty files are not written over, the game kept by
// F12 is not written again, and a game left unsaved stays as it was. Only a
// choice that is not yet written (a request to end cut its wait short) is
// written, as chosen.
TEST_F(ProgramEndTest, ThePlayersChoiceHoldsAgainstEveryWayOut) {
    const struct {
        const char* how;
        std::function<void(ProgramEnd&)> wayOut;
    } waysOut[] = {
        {"the loop ends", [](ProgramEnd& e) { e.leave(0); }},
        {"a request to end",
         [](ProgramEnd& e) {
             e.requestToEnd(SIGTERM);
             e.leave(e.statusOr(0));
         }},
        {"the desktop's save request", [](ProgramEnd& e) { e.saveRequested(); }},
        {"the display lost", [](ProgramEnd& e) { e.displayLost(); }},
        {"the window destroyed",
         [](ProgramEnd& e) {
             e.windowGone();
             e.leave(e.statusOr(0));
         }},
    };
    enum Written { Nothing, BothEmpty, TheGame };
    const struct {
        const char* how;
        std::function<void(ProgramEndTest&)> choose;
        Written atTheEnd;
    } choices[] = {
        {"Shift+F12 written", [](ProgramEndTest& t) { t.h->key(vk::F12, 1); }, Nothing},
        {"F12 written", [](ProgramEndTest& t) { t.h->key(vk::F12); }, Nothing},
        {"F12 on a disk that does not answer, then F12 again: unsaved",
         [](ProgramEndTest& t) {
             t.disk.busyUntil = kForEver;
             secondPerPause(*t.h);
             t.h->key(vk::F12);
             ASSERT_FALSE(t.h->ended());
             t.h->key(vk::F12);
             ASSERT_TRUE(t.h->ended());
             t.disk.busyUntil = 0;
         },
         Nothing},
        {"Shift+F12 whose wait a request to end cut short",
         [](ProgramEndTest& t) {
             t.disk.busyUntil = kForEver;
             secondPerPause(*t.h, [&t] { t.h->host.requestEnd(); });
             t.h->key(vk::F12, 1);
             ASSERT_FALSE(t.h->ended());
             t.disk.busyUntil = 0;
         },
         BothEmpty},
        // What comes after the request, before the end, is no new choice.
        {"Shift+F12 cut short by a request to end, then a close",
         [](ProgramEndTest& t) {
             t.emptyingCutShort();
             EXPECT_FALSE(t.h->form->Form_QueryUnload());
         },
         BothEmpty},
        {"Shift+F12 cut short by a request to end, then a key",
         [](ProgramEndTest& t) {
             t.emptyingCutShort();
             t.h->key(vk::Space);
         },
         BothEmpty},
        {"Shift+F12 cut short by a request to end, then again, its box closed by the end",
         [](ProgramEndTest& t) {
             t.emptyingCutShort();
             t.h->confirm.answer(false);
             t.h->key(vk::F12, 1);
         },
         BothEmpty},
        {"F12 written mid-round as the end is asked, then again, its box closed by the end",
         [](ProgramEndTest& t) {
             t.midRound();
             t.h->host.requestEnd();
             t.h->confirm.answer(true);
             t.h->key(vk::F12);
             ASSERT_FALSE(t.h->ended());
             t.h->confirm.answer(false);
             t.h->key(vk::F12);
         },
         Nothing},
        {"Shift+F12 failing mid-round, asked again and cancelled: playing on",
         [](ProgramEndTest& t) {
             t.midRound();
             t.disk.busyUntil = kForEver;
             secondPerPause(*t.h);
             t.h->confirm.answer(true);
             t.h->key(vk::F12, 1);
             ASSERT_EQ(t.h->confirm.notices.size(), 1u) << "the emptying was not told as failed";
             t.h->confirm.answer(false);
             t.h->key(vk::F12, 1);
             ASSERT_FALSE(t.h->ended());
             t.disk.busyUntil = 0;
         },
         TheGame},
    };
    for (const auto& choice : choices) {
        for (const auto& way : waysOut) {
            SCOPED_TRACE(std::string(choice.how) + ", then " + way.how);
            exits.clear();
            end.reset();
            h.reset();
            disk = {};
            startOnTitle();
            choice.choose(*this);
            if (HasFatalFailure()) return;
            const size_t before = disk.saves().size();
            const size_t said = h->transcript.size();
            way.wayOut(*end);
            EXPECT_EQ(h->transcript.size(), said) << "nothing said as the program ends";
            const auto saves = disk.saves();
            if (choice.atTheEnd == Nothing) {
                EXPECT_EQ(saves.size(), before) << "written again at the end";
                continue;
            }
            ASSERT_EQ(saves.size(), before + 1);
            const std::vector<plat::FileText>& last = saves.back();
            ASSERT_EQ(last.size(), 2u);
            if (choice.atTheEnd == BothEmpty) {
                for (const plat::FileText& file : last) EXPECT_EQ(file.bytes, "") << file.path;
                continue;
            }
            EXPECT_EQ(last[0].path, (dir / kSavedGameFile).string());
            EXPECT_EQ(last[0].bytes, savedGameText(h->form->table));
        }
    }
}

// The end's own line, when something could not be kept, has a moment more
// than the bound, once: a bound spent on a disk that does not answer still
// gives the line its half second, and no later way out gets another.
TEST_F(ProgramEndTest, TheEndsLineHasAMomentMoreOnce) {
    startOnTitle();
    disk.busyUntil = kForEver;
    end->requestToEnd(SIGTERM);
    disk.waits.clear();
    end->leave(end->statusOr(0));
    end->displayLost();
    EXPECT_EQ(disk.waits, (std::vector<int>{3000, ProgramEnd::kLogLineMs, 0, 0, 0, 0}))
        << "the save's wait, the line's moment, then no wait past the bound";
    std::vector<std::string> lines;
    for (const plat::FaultLine& line : disk.faults()) {
        if (line.what == "end") lines.push_back(line.message);
    }
    EXPECT_EQ(lines, std::vector<std::string>{"The game could not be saved: the disk does not "
                                              "answer. (cannot write in " +
                                              dir.string() + "/: the disk does not answer)"});
}

// `inner`, whose disk `held` holds every placing until the end first waits
// for it, and answers from then on; the fault lines handed over are noted.
struct AnswersWhenTheEndWaits : plat::FileKeeper {
    AnswersWhenTheEndWaits(plat::FileKeeper& keeper, HeldDisk& disk) : inner(keeper), held(disk) {}
    void keep(plat::KeepRequest request) override {
        for (const plat::FaultLine& line : request.faults) faults.push_back(line.what);
        inner.keep(std::move(request));
    }
    bool waitUntilPlaced(int milliseconds) override { return inner.waitUntilPlaced(milliseconds); }
    plat::KeptState waitUntilOnDisk(int milliseconds) override {
        if (ending) held.release();
        return inner.waitUntilOnDisk(milliseconds);
    }
    void giveUp() override { inner.giveUp(); }
    plat::KeptState state() const override { return inner.state(); }
    bool placed() const override { return inner.placed(); }

    plat::FileKeeper& inner;
    HeldDisk& held;
    bool ending = false;
    std::vector<std::string> faults;
};

// F12 on a home that hangs on a round's save is told at ten seconds and the
// player plays on; a request to end then hands their game over, and it is on
// the disk when the disk answers within the end's bound: given up on at the
// notice, the disk is still waited for what came after.
TEST_F(ProgramEndTest, AnEndAfterAHungHomesNoticeWaitsForWhatItHandsOver) {
    HeldKeeper held(settings, holdingPlacings);
    plat::FileKeeperThread& keeper = held.keeper;
    HeldDisk& placing = held.disk;
    AnswersWhenTheEndWaits files(keeper, placing);
    // The game and its end go before the writer they use, whatever failed.
    const std::shared_ptr<void> endsFirst(nullptr, [this](void*) {
        end.reset();
        h.reset();
    });
    startOnTitle(files);
    const std::filesystem::path game = dir / kSavedGameFile;

    keeper.keep({{{game.string(), "a round's game"}}, {}, {}});
    placing.waitUntilBegun(1);
    secondPerPause(*h);
    h->key(vk::F12);
    ASSERT_EQ(h->confirm.notices.size(), 1u);
    h->key(vk::Space);
    ASSERT_FALSE(h->ended());
    files.ending = true;
    end->requestToEnd(SIGTERM);
    EXPECT_EQ(end->leave(end->statusOr(0)), 128 + SIGTERM);
    EXPECT_TRUE(exits.empty()) << "left at once, the writer still at work";
    EXPECT_EQ(files.faults, std::vector<std::string>{"saving"}) << "the end told of a loss";
    EXPECT_EQ(readFile(game), savedGameText(h->form->table));
}

}  // namespace
