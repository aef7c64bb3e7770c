#include <cerrno>
#include <chrono>
#include <cstdio>

#include "flow/blackjack.h"
#include "flow/saved_files.h"
#include "platform/files/fault_log.h"

namespace {

// How often a wait for the disk looks again, holding the game meanwhile.
constexpr int kKeptPollMs = 50;
// A save that takes longer than this is worth a word: the player hears
// nothing else while the disk is slow.
constexpr double kSlowSaveSeconds = 2.0;
// Past this the disk is taken for one that does not answer, however it may
// answer later: the player hears so and chooses, rather than wait for ever,
// or for each file's own slow failure in turn.
constexpr double kNoAnswerSeconds = 10.0;
// Why a file could not be written, in words a player can act on.
std::string reasonWords(int errorNumber) {
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EACCES:
        case EPERM:
        case EROFS:
            return "the folder cannot be written";
        case EISDIR:
            return "a folder is where the file should be";
        case ENOENT:
        case ENOTDIR:
            return "the folder is missing";
        default:
            return "the disk could not be written";
    }
}

}  // namespace

plat::KeepRequest Blackjack::savedFilesRequest(int shift, bool changedOnly) {
    plat::KeepRequest request;
    const std::string folder = engine.tempFolder;
    if (shift > 0) {
        // The player asked for both files empty: nothing else of them matters.
        request.files.push_back({folder + kSavedGameFile, ""});
        request.files.push_back({folder + kPreferencesFile, ""});
        handedPreferences_.clear();
    } else {
        // What was read of a damaged saved game is no game: the file stays as
        // it was found, refused again at the next start, until a round is played.
        if (!flow.savedGameDamaged) {
            request.files.push_back({folder + kSavedGameFile, savedGameText(table)});
        }
        std::string preferences = preferencesText(flow.preferences);
        if (!changedOnly || preferences != handedPreferences_) {
            handedPreferences_ = preferences;
            request.files.push_back({folder + kPreferencesFile, std::move(preferences)});
        }
    }
    // The settings store writes a value only when it changed, beside the game.
    request.settings.push_back({"Tovrik", "R58", "Voice", std::to_string(engine.voiceIndex)});
    request.settings.push_back({"Tovrik", "R58", "Speed", std::to_string(engine.speechSpeed)});
    return request;
}

namespace {

// What leaving now would leave undone, from the most to the least, in words
// after "leave": an emptying that failed leaves the file as it was, saved.
std::string unsavedWords(bool gameKept, bool preferencesKept, bool emptied) {
    const std::string undone = emptied ? "without emptying" : "without saving";
    if (!gameKept) return emptied ? undone + " the saved game" : undone;
    if (!preferencesKept) return undone + " the preferences";
    return "without saving the voice settings";
}

}  // namespace

Blackjack::SaveOutcome Blackjack::outcomeOf(const plat::KeptState& state, bool emptied) const {
    // The player hears exactly what could not be kept, and nothing about what was.
    SaveOutcome outcome;
    auto tell = [&outcome](const std::string& sentence) {
        if (!outcome.notice.empty()) outcome.notice += " ";
        outcome.notice += sentence;
    };
    struct Kept {
        const char* name;
        const char* failure;
    };
    const Kept files[] = {
        {kSavedGameFile,
         emptied ? "The saved game could not be emptied" : "The game could not be saved"},
        {kPreferencesFile,
         emptied ? "The preferences could not be emptied" : "The preferences could not be saved"},
    };
    bool preferencesKept = true;
    for (const Kept& file : files) {
        const auto written = state.files.find(engine.tempFolder + file.name);
        if (written == state.files.end() || written->second.written) continue;
        tell(std::string(file.failure) + ": " + reasonWords(written->second.errorNumber) + ".");
        if (!outcome.detail.empty()) outcome.detail += "\n";
        outcome.detail += written->second.error + ".";
        outcome.filesKept = false;
        if (file.name == std::string(kSavedGameFile)) {
            outcome.gameKept = false;
        } else {
            preferencesKept = false;
        }
    }
    if (!state.settingsStored) tell("The voice settings could not be stored.");
    outcome.unsaved = unsavedWords(outcome.gameKept, preferencesKept, emptied);
    return outcome;
}

Blackjack::SaveOutcome Blackjack::outcomeOfWait(const plat::KeptState& look, bool emptied) const {
    if (look.onDisk()) return outcomeOf(look, emptied);
    SaveOutcome outcome;
    if (look.placing || look.flushing) {
        // What the writes so far left says nothing of this one: none of it
        // is known to be on the disk.
        outcome.notice = emptied ? "The saved game could not be emptied: the disk does not answer."
                                 : "The game could not be saved: the disk does not answer.";
        outcome.detail = "cannot write in " + engine.tempFolder + ": the disk does not answer";
        outcome.gameKept = false;
        outcome.unsaved = unsavedWords(false, false, emptied);
    } else {
        // Only the settings' store, which may lie on another disk, is still
        // at work: the files are on the disk.
        plat::KeptState files = look;
        files.settingsStored = true;
        outcome = outcomeOf(files, emptied);
        if (!outcome.notice.empty()) outcome.notice += " ";
        outcome.notice += "The voice settings could not be stored: the disk does not answer.";
        if (!outcome.detail.empty()) outcome.detail += "\n";
        outcome.detail +=
            "cannot write " + svc.settings.location("Tovrik") + ": the disk does not answer";
    }
    outcome.filesKept = false;
    return outcome;
}

plat::KeptState Blackjack::waitHoldingTheGame() {
    // The window stays drawn and a request to end is heard while the disk is
    // slow. Keys and closes meanwhile are dropped: the player has asked to
    // leave already, and one kept back would answer the notice that may
    // follow the moment it began, before a word of it was heard.
    const double start = svc.host.Elapsed();
    bool told = false;
    plat::KeptState look = svc.files.waitUntilOnDisk(kKeptPollMs);
    while (!look.onDisk()) {
        // Last, before any giving up: what came while this thread waited
        // goes too.
        svc.host.SleepDroppingInput(kKeptPollMs);
        if (svc.host.endRequested()) return look;
        const double waited = svc.host.Elapsed() - start;
        if (waited >= kNoAnswerSeconds) {
            // One last look, which is what is told: a disk that answered in
            // the last pause has answered.
            look = svc.files.waitUntilOnDisk(0);
            // Told, and waited for by no end until something more is handed over.
            if (!look.onDisk()) svc.files.giveUp();
            return look;
        }
        if (!told && waited >= kSlowSaveSeconds) {
            told = true;
            sayit("The game is still being saved. Please wait.");
        }
        look = svc.files.waitUntilOnDisk(kKeptPollMs);
    }
    return look;
}

Blackjack::SaveOutcome Blackjack::writeSavedFiles(int shift) {
    // Each file replaces the old one only once it is whole, so a full disk or
    // a crash here never costs the game saved before; one not yet written
    // goes on being written behind the game.
    svc.files.keep(savedFilesRequest(shift, false));
    return outcomeOfWait(waitHoldingTheGame(), shift > 0);
}

Blackjack::SaveOutcome Blackjack::leaveAs(Leaving leaving) {
    // Chosen before the wait: an end that comes while it waits, or while
    // its failure is told, keeps what the player asked for.
    flow.leaving = leaving;
    flow.leaveStage = LeaveStage::Chosen;
    SaveOutcome saved = writeSavedFiles(leaving == Leaving::Emptying ? 1 : 0);
    if (saved.filesKept) flow.leaveStage = LeaveStage::Written;
    return saved;
}

Blackjack::SaveOutcome Blackjack::Form_Unload(int waitMs) {
    // Written as the player chose, or chosen unsaved: nothing more is
    // written, whatever ends the program after.
    const bool handOver =
        flow.leaveStage != LeaveStage::Written && flow.leaving != Leaving::Unsaved;
    const bool emptied = flow.leaving == Leaving::Emptying;
    if (handOver) svc.files.keep(savedFilesRequest(emptied ? 1 : 0, false));
    const plat::KeptState look = svc.files.waitUntilOnDisk(waitMs);
    if (!look.onDisk()) svc.files.giveUp();
    if (!handOver) return {};
    return outcomeOfWait(look, emptied);
}

void Blackjack::logFault(const std::string& what, const std::string& message, bool again) {
    const std::string fault = plat::faultText(what, message);
    // One that recurs at every tick neither floods the log nor pushes the
    // first report out of it.
    if (fault == lastFault_ && !again) return;
    lastFault_ = fault;
    std::fprintf(stderr, "pontivar: %s\n", fault.c_str());
    plat::KeepRequest line;
    line.faults.push_back(
        {plat::faultLogIn(engine.tempFolder), what, message, std::chrono::system_clock::now()});
    svc.files.keep(std::move(line));
}
