/*
 * Plays seeds of the soak and replays a seed's failing session. runSeed starts the game again and
 * again on one private folder and one set of in-memory settings. Before each session it writes the
 * start files, replay.sh and replay.script into outDir/seed-S, then feeds random lines through
 * CheckedPlayer, flushing each line to disk before it runs. KeptWatch and whatWasLeft work out
 * which game the next start must bring back, and startSession checks each start against it. On a
 * failure, checkFolder plays the written folder again from its files to see whether the same fault
 * text shows.
 */
#include "soak/soak_run.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "flow/saved_files.h"
#include "soak/input_choice.h"
#include "soak/resume_check.h"
#include "soak/session_files.h"

namespace soak {

namespace fs = std::filesystem;

namespace {

// A private folder of our own for the player's files, removed with it.
class WorkFolder {
public:
    // mkdtemp swaps the XXXXXX for a unique name in place and creates the folder readable by its
    // owner only. The trailing slash lets file names be appended directly.
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "pontivar-soak-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = pattern + "/";
    }
    // Everything under the folder is deleted with the object, and errors are ignored.
    ~WorkFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Not copyable, so only one object owns and deletes the folder.
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// One start of the game and the checked play that follows it.
struct Session {
    // player is built on *h (see startSession). It is reset before h is replaced and, being
    // declared after h, is destroyed before h when a Session goes.
    std::unique_ptr<harness::Harness> h;
    std::unique_ptr<CheckedPlayer> player;
};

// Starts the game on the folder and settings and checks it: its state, and
// what it read back of the game left before (`left`; with none and
// `expectNothing`, no game may be offered). The fault in words, or empty.
std::string startSession(Session& s, const std::string& folder, harness::MemorySettings& settings,
                         const LeftGame* left, bool expectNothing, Stats& stats) {
    harness::Options options;
    options.userFolder = folder;
    options.settings = &settings;
    s.player.reset();
    s.h = std::make_unique<harness::Harness>(options);
    try {
        // A start that throws becomes a fault text, so the run records it and writes its replay
        // instead of ending.
        s.h->start();
    } catch (const std::exception& e) {
        return std::string("the game did not start: ") + e.what();
    }
    s.player = std::make_unique<CheckedPlayer>(*s.h, stats);
    // The game's own state is checked first. A broken table is reported as such, not as a resume
    // mismatch.
    std::string fault = s.player->check();
    if (!fault.empty()) return fault;
    if (left != nullptr) {
        fault = resumeProblem(*left, *s.h->form);
        if (!fault.empty()) return "at the next start, " + fault;
    } else if (expectNothing && s.h->form->flow.canResume) {
        return "a game is offered for resumption that was never left";
    }
    return "";
}

// Watches the saved game through a session: the game as it stood when a
// round last kept it on the disk. Only the ticks keep the game, and nothing
// that is kept changes later in the same ticks without a key.
class KeptWatch {
public:
    // Starts from the file as the start found it, so only changes made during this session count
    // as kept.
    explicit KeptWatch(std::string file) : file_(std::move(file)), text_(readWholeFile(file_)) {}
    void afterTicks(const Session& s) {
        std::optional<std::string> now = readWholeFile(file_);
        // A change on disk while the window is still open means a round saved the game, so the
        // state at that moment is snapshotted as kept. After F12, whatWasLeft reads the state
        // itself instead.
        if (!s.h->ended() && now != text_) kept_ = leftGame(*s.h->form, true);
        // Always updated, so a file that changes back to earlier bytes still counts as a change.
        text_ = std::move(now);
    }
    const std::optional<LeftGame>& kept() const { return kept_; }

private:
    std::string file_;
    std::optional<std::string> text_;
    std::optional<LeftGame> kept_;
};

// The game the session left behind for the next start: what F12 saved, or,
// when the window was closed without it, what the session last kept of its
// rounds, or else what was saved before.
std::optional<LeftGame> whatWasLeft(const Session& s, const std::string& folder,
                                    const std::optional<LeftGame>& before,
                                    const std::optional<LeftGame>& lastKept) {
    // A window closed without F12 saves nothing. The next start must then bring back the last game
    // a round kept in this session, or failing that what the session before left; with neither,
    // nothing is expected.
    if (!s.h->ended()) return lastKept ? lastKept : before;
    const std::optional<std::string> saved = readWholeFile(folder + kSavedGameFile);
    // After F12, the game counts as kept only when the saved file exists and holds something. An
    // emptied or missing file means no game should be offered.
    return leftGame(*s.h->form, saved && !saved->empty());
}

const char* const kNextScript = "next.script";

// The script copies cache/ and config/ into a temporary home that is deleted on exit, so playing
// it never changes the folder's own files. PONTIVAR_REPLAY overrides the built-in runner path,
// which is set inside single quotes.
void writeReplayShell(const std::string& dir, const std::string& replayProgram) {
    const std::string path = dir + "/replay.sh";
    std::ofstream sh(path);
    sh << "#!/bin/sh\n"
          "# Plays this session of the soak again with the replay runner, from a copy of\n"
          "# the files it started from, and prints what the player heard. When "
       << kNextScript
       << "\n"
          "# is there, the game is then started again on the same files and plays it.\n"
          "set -eu\n"
          "here=$(cd \"$(dirname \"$0\")\" && pwd)\n"
          "home=$(mktemp -d)\n"
          "trap 'rm -rf \"$home\"' EXIT\n"
          "cp -R \"$here/cache\" \"$here/config\" \"$home/\"\n"
          "replay=${PONTIVAR_REPLAY:-'"
       << replayProgram
       << "'}\n"
          "export XDG_CACHE_HOME=\"$home/cache\" XDG_CONFIG_HOME=\"$home/config\"\n"
          "\"$replay\" \"$here/replay.script\"\n"
          "if [ -f \"$here/"
       << kNextScript
       << "\" ]; then\n"
          "    echo '# the game starts again'\n"
          "    \"$replay\" \"$here/"
       << kNextScript
       << "\"\n"
          "fi\n";
    sh.close();
    // Adds owner execute to the mode the file was created with, so ./replay.sh runs directly.
    fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
}

// Rolls under 35 give one tick. Under 65 the run starts from 2, under 93 from 6, and otherwise
// from 31. Most waits are therefore brief, with now and then a long one that lets timed play run
// on.
int ticksToRun(Dice& dice) {
    const int roll = dice.below(100);
    if (roll < 35) return 1;
    if (roll < 65) return 2 + dice.below(4);
    if (roll < 93) return 6 + dice.below(25);
    return 31 + dice.below(70);
}

}  // namespace

RunResult runSeed(const RunOptions& options) {
    RunResult r;
    const WorkFolder work;
    const std::string& folder = work.path();
    harness::MemorySettings settings;
    Dice dice(options.seed);
    const std::string dir = options.outDir + "/seed-" + std::to_string(options.seed);
    r.folder = dir;
    const auto began = std::chrono::steady_clock::now();
    // The step limit is checked first and only when it is set. Otherwise the seed's seconds are
    // measured on the steady clock, which system clock changes do not move.
    auto timeUp = [&] {
        if (options.maxSteps > 0 && r.steps >= options.maxSteps) return true;
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
        return spent.count() >= options.seconds;
    };

    std::string error;
    // The given start files are placed in the fresh folder. Those not given are removed, which by
    // default leaves the folder empty.
    if (!restoreStartFiles(options.start, folder, error)) throw std::runtime_error(error);
    settings.values = options.start.settings;
    // A planted saved game may lawfully be offered at the first start, so the check that nothing
    // is offered is skipped while no session has left a game.
    const bool planted = options.start.savedGame.has_value();

    std::optional<LeftGame> left;
    std::ofstream script;
    int scriptLines = 0;
    // failure.txt records where the fault showed. After the replay check, a second line is
    // appended to it.
    auto fail = [&](const std::string& fault, const std::string& where) {
        r.failed = true;
        r.failure = fault;
        std::ofstream note(dir + "/failure.txt");
        note << "seed " << options.seed << ", session " << r.sessions << ", step " << r.steps
             << ": " << where << "\n"
             << fault << "\n";
    };

    while (!r.failed && !timeUp()) {
        // Read before the start, so the replay folder holds exactly what this session started
        // from, not what the start itself may rewrite.
        const StartFiles files = readStartFiles(folder, settings.values);
        Session s;
        const std::string fault = startSession(s, folder, settings, left ? &*left : nullptr,
                                               !left.has_value() && !planted, r.stats);
        if (!fault.empty() && r.sessions > 0) {
            // The fault lies in what the last session left: its folder stays,
            // with the start that shows it.
            script.close();
            std::ofstream next(dir + "/" + kNextScript);
            next << "# The game started again on the files the session above left.\ntick 2\n";
            fail(fault, "after line " + std::to_string(scriptLines) +
                            " of replay.script, at the start of the next session");
            break;
        }
        // From here the previous session's folder, which passed, is replaced by this one's.
        r.sessions += 1;
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        // ec holds an error from the removal or creation above; either way there is no replay to
        // write, so the seed stops with an exception.
        if (ec || !writeStartFiles(files, dir, error)) {
            throw std::runtime_error("cannot write the replay of seed " +
                                     std::to_string(options.seed) + " into " + dir);
        }
        writeReplayShell(dir, options.replayProgram);
        script = std::ofstream(dir + "/replay.script");
        script << "# Session " << r.sessions << " of seed " << options.seed
               << " of the soak, from its step " << r.steps + 1
               << ", played from the files in cache/\n"
                  "# and config/ beside this script. ./replay.sh plays it with pontivar-replay;\n"
                  "# pontivar-soak --check FOLDER plays it and checks the game after every step.\n";
        script.flush();
        // The three comment lines just written, so reported line numbers match the file's own.
        scriptLines = 3;
        // A fault in the very first start gets a folder with a few ticks, enough to hear the
        // start.
        if (!fault.empty()) {
            script << "# The fault is there from the start; these ticks let the start be heard.\n"
                      "tick 3\n";
            script.close();
            fail(fault, "at the start of the session");
            break;
        }

        // One style is drawn per session and shapes every input chosen in it.
        const Style style = drawStyle(dice);
        long answers = 0;
        KeptWatch watch(folder + kSavedGameFile);
        // Each line is on disk before it runs, so that a sanitizer that ends
        // the process leaves the script that led there.
        auto play = [&](const std::string& line) {
            // Empty lines from nextInput are skipped. After a failure nothing more is written or
            // run, so the script ends at the faulting line.
            if (line.empty() || r.failed) return;
            script << line << '\n';
            script.flush();
            scriptLines += 1;
            const std::string found = s.player->run(line);
            if (found.empty()) return;
            std::string where = "line " + std::to_string(scriptLines) + " of replay.script";
            // For a tick line, the note also gives which of its ticks showed the fault; "tick 30"
            // may stop at its fourth.
            if (line.rfind("tick ", 0) == 0) {
                where += ", its tick " + std::to_string(s.player->ticksRun());
            }
            script << "# the soak stops here: " << found << '\n';
            script.close();
            fail(found, where);
        };
        while (!r.failed && !s.h->ended() && !timeUp()) {
            // Two answers always wait, so that no question goes unanswered.
            while (answers - s.player->boxesShown() < 2) {
                play(dice.chance(50) ? "answer OK" : "answer Cancel");
                answers += 1;
            }
            // Now and then the window is closed another way: nothing is saved.
            if (dice.below(2000) == 0) break;
            // The step is counted before its input, including steps that only wait.
            r.steps += 1;
            // About 85 steps in 100 bring a key or click; the rest only let ticks pass.
            if (!dice.chance(15)) {
                play(nextInput(*s.h->form, style, dice));
                // A second key before the next tick replaces the first.
                if (dice.chance(5)) play(nextInput(*s.h->form, style, dice));
            }
            play("tick " + std::to_string(ticksToRun(dice)));
            watch.afterTicks(s);
        }
        if (r.failed) break;
        // Worked out only for a session that ran through without a fault; it becomes the game the
        // next start is checked against.
        left = whatWasLeft(s, folder, left, watch.kept());
    }

    // A passing seed leaves no folder behind; only failing seeds keep theirs.
    if (!r.failed) {
        script.close();
        std::error_code ec;
        fs::remove_all(dir, ec);
        return r;
    }
    const CheckResult again = checkFolder(dir);
    // The fault texts must match exactly for the fault to count as shown again.
    r.reproduced = again.fault == r.failure;
    std::ofstream note(dir + "/failure.txt", std::ios::app);
    note << (r.reproduced
                 ? "Played again from these files, the same fault showed.\n"
                 : "Played again from these files: " +
                       (again.fault.empty() ? std::string("no fault showed") : again.fault) + "\n");
    return r;
}

// The folder's files are copied into a private work folder and played from there, so the folder
// itself is not changed.
CheckResult checkFolder(const std::string& folder) {
    CheckResult result;
    const StartFiles files = readStartHome(folder);
    const WorkFolder work;
    std::string error;
    if (!restoreStartFiles(files, work.path(), error)) return {error, 0};
    harness::MemorySettings settings;
    settings.values = files.settings;
    Stats stats;

    Session s;
    // Passing false lets a saved game in the folder be offered without being taken for a fault.
    result.fault = startSession(s, work.path(), settings, nullptr, false, stats);
    if (!result.fault.empty()) return result;
    KeptWatch watch(work.path() + kSavedGameFile);
    // Every line is counted, comment lines too, so result.line matches the line numbers of the
    // file. Playing stops at the first fault or once the game has ended, and KeptWatch is fed
    // after ticks just as in runSeed.
    auto playFile = [&](const std::string& name) {
        std::ifstream script(folder + "/" + name);
        std::string line;
        result.line = 0;
        while (!s.h->ended() && std::getline(script, line)) {
            result.line += 1;
            result.fault = s.player->run(line);
            if (!result.fault.empty()) return false;
            if (line.rfind("tick ", 0) == 0) watch.afterTicks(s);
        }
        return true;
    };
    if (!playFile("replay.script")) return result;
    if (!fs::exists(folder + "/" + kNextScript)) return result;

    // Earlier sessions of the seed are not known here, so the expected game comes only from what
    // this session kept or what F12 saved.
    const std::optional<LeftGame> left = whatWasLeft(s, work.path(), std::nullopt, watch.kept());
    Session next;
    result.line = 0;
    result.fault = startSession(next, work.path(), settings, left ? &*left : nullptr, false, stats);
    if (!result.fault.empty()) return result;
    // playFile captures s by reference, so moving the new session into s makes next.script play on
    // the second start.
    s = std::move(next);
    playFile(kNextScript);
    return result;
}

}  // namespace soak
