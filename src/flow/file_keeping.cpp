#include <cerrno>

#include "flow/blackjack.h"
#include "flow/saved_files.h"

namespace {

// How often a wait for the disk looks again, holding the game meanwhile.
constexpr int kKeptPollMs = 50;
// A save that takes longer than this is worth a word: the player hears
// nothing else while the disk is slow.
constexpr double kSlowSaveSeconds = 2.0;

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

Blackjack::SaveOutcome Blackjack::writeSavedFiles(int shift, bool mayHold) {
    // Each file replaces the old one only once it is whole, so a full disk or
    // a crash here never costs the game saved before.
    svc.files.keep(savedFilesRequest(shift, false));
    if (!mayHold) {
        svc.files.waitUntilKept(-1);
    } else {
        // The window stays drawn and a request to end is heard while the disk
        // is slow; keys wait until the save is done.
        const double start = svc.host.Timer();
        bool told = false;
        while (!svc.files.waitUntilKept(kKeptPollMs)) {
            double waited = svc.host.Timer() - start;
            if (waited < 0) waited += 24 * 60 * 60;  // past midnight
            if (!told && waited >= kSlowSaveSeconds) {
                told = true;
                sayit("The game is still being saved. Please wait.");
            }
            svc.host.Sleep(kKeptPollMs);
        }
    }
    return outcomeOf(svc.files.state(), shift > 0);
}
