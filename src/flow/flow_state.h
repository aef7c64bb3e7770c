#pragma once

#include <string>

#include "flow/game_phase.h"

// The numbers of the preferences file, by what they hold.
enum PreferenceSlot : int {
    EffectsOff = 1,    // 0 plays the sound effects
    AnimationOff = 2,  // 0 deals card by card, saying each
    VoiceNumber = 3,
    SpeechRate = 4,
    PlayerCount = 5,   // the player mode
    RulesVersion = 6,  // 0 European, 1 American
    DeckCount = 7,
};

// How the player is leaving: not at all, keeping the game, with both saved
// files emptied (F12 with a modifier), or without saving.
enum class Leaving { No, Keeping, Emptying, Unsaved };

// Where a leave that keeps or empties the files stands: chosen and not yet
// written (waiting on the disk, or cut short by an end, which writes it),
// written, or told as not kept, the player offered to leave `unsaved` by
// asking again.
enum class LeaveStage { Chosen, Written, NotKept };

// The state of the main loop, its overlays and the saved preferences.
struct FlowState {
    // The last key not yet handled: the key code's character, then '0' + shift state.
    std::string keyBuffer;
    int mode = Startup;
    // One return slot shared by help, the options menu and the new-game dialog.
    int previousMode = 0;
    // The overlay's own return phase while help is open over that overlay, so
    // that closing the overlay after help still leads to the phase beneath it.
    int overlayReturnMode = 0;
    bool helpOverOverlay = false;
    // The current instruction, which Space repeats.
    std::string lastPrompt;
    bool voiceMuted = false;
    // The help page the next F1 shows.
    int helpPage = 0;
    bool canResume = false;
    // The saved game found at start-up had something in it but could not be
    // read whole or played. Until a round is laid out the table holds only
    // what was read of it, so leaving writes no saved game over it.
    bool savedGameDamaged = false;
    // What the player chose as they leave (F12, a close), from the moment
    // they chose it: whatever ends the program meanwhile (the desktop, a
    // request to end, the display going) keeps that, and nothing undoes it
    // but the player going on playing.
    Leaving leaving = Leaving::No;
    // Once written, nothing is left for the end to write; once not kept, F12
    // as the next key, or another close, leaves `unsaved` ("without saving",
    // "without emptying the saved game"...).
    LeaveStage leaveStage = LeaveStage::Chosen;
    std::string unsaved = "without saving";
    // Options menu: the chosen row, and per row 1 to 4 the first value label
    // (column 1) and the chosen offset (column 2).
    int menuRow = -1;
    int menuOption[5][3] = {};
    int menuDeckCount = 0;
    // The seat chosen at the table when the options page or the new-game
    // dialog opened over it: both keep their own choice in `selection`, and
    // the player comes back to this seat (or to none) when they close.
    int seatBeforeOverlay = -1;
    // The preferences file's numbers 1 to 20.
    int preferences[21] = {};
};
