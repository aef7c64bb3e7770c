#include <cerrno>

#include "flow/blackjack.h"
#include "flow/saved_files.h"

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
// What an end that cannot ask the player (a request to end, the desktop
// logging out, the display gone) gives the disk: whoever asked will not wait
// much longer before killing the program.
constexpr int kEndWaitMs = 3000;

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
    for (const Kept& file : files) {
        const auto written = state.files.find(engine.tempFolder + file.name);
        if (written == state.files.end() || written->second.written) continue;
        tell(std::string(file.failure) + ": " + reasonWords(written->second.errorNumber) + ".");
        if (!outcome.detail.empty()) outcome.detail += "\n";
        outcome.detail += written->second.error + ".";
        outcome.filesKept = false;
        if (file.name == std::string(kSavedGameFile)) outcome.gameKept = false;
    }
    if (!state.settingsStored) tell("The voice settings could not be stored.");
    return outcome;
}

Blackjack::SaveOutcome Blackjack::noAnswerOutcome(bool emptied) const {
    // What the writes so far left says nothing of this one: none of it is
    // known to be on the disk.
    SaveOutcome outcome;
    outcome.notice = emptied ? "The saved game could not be emptied: the disk does not answer."
                             : "The game could not be saved: the disk does not answer.";
    outcome.detail = "cannot write in " + engine.tempFolder + ": the disk does not answer";
    outcome.filesKept = false;
    outcome.gameKept = false;
    return outcome;
}

bool Blackjack::waitHoldingTheGame() {
    // The window stays drawn and a request to end is heard while the disk is
    // slow. Keys and closes meanwhile are dropped: the player has asked to
    // leave already, and one kept back would answer the notice that may
    // follow the moment it began, before a word of it was heard.
    const double start = svc.host.Timer();
    bool told = false;
    while (!svc.files.waitUntilFlushed(kKeptPollMs)) {
        // Last, before any giving up: what came while this thread waited
        // goes too.
        svc.host.SleepDroppingInput(kKeptPollMs);
        if (svc.host.endRequested()) return false;
        double waited = svc.host.Timer() - start;
        if (waited < 0) waited += 24 * 60 * 60;  // past midnight
        if (waited >= kNoAnswerSeconds) return false;
        if (!told && waited >= kSlowSaveSeconds) {
            told = true;
            sayit("The game is still being saved. Please wait.");
        }
    }
    return true;
}

bool Blackjack::waitAtTheEnd() {
    // One end may follow another (the desktop asks, then the display goes):
    // a disk that let the last one down, and has not answered since, gets no
    // second wait.
    if (writerSilent_ && !svc.files.waitUntilFlushed(0)) return false;
    writerSilent_ = !svc.files.waitUntilFlushed(kEndWaitMs);
    return !writerSilent_;
}

Blackjack::SaveOutcome Blackjack::writeSavedFiles(int shift, bool mayHold) {
    // Each file replaces the old one only once it is whole, so a full disk or
    // a crash here never costs the game saved before; one not yet written
    // goes on being written behind the game.
    svc.files.keep(savedFilesRequest(shift, false));
    bool kept = false;
    if (mayHold) {
        leavingShift_ = shift;
        waitingToLeave_ = true;
        kept = waitHoldingTheGame();
        waitingToLeave_ = false;
    } else {
        kept = waitAtTheEnd();
    }
    if (!kept) return noAnswerOutcome(shift > 0);
    return outcomeOf(svc.files.state(), shift > 0);
}
