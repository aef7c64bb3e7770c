#pragma once

#include "table/player_mode.h"

// The values of `mode`.
enum GamePhase : int {
    Startup = 99,
    OpeningScreen = -1,
    BetweenRounds = 0,
    OptionsMenu = -2,
    ResumePending = -4,
    NewGameDialog = -5,
    Help = -6,
    Betting = 1,
    DealFirstCards = 2,
    DealSecondCards = 3,
    DealComplete = 4,
    Insurance = 5,
    PlayerTurn = 6,
    DealerTurn = 7,
    Settlement = 8,
    RoundOver = 10,
};

// True for a value of `mode` that is one of the phases above.
constexpr bool isGamePhase(int mode) {
    switch (mode) {
        case Startup:
        case OpeningScreen:
        case BetweenRounds:
        case OptionsMenu:
        case ResumePending:
        case NewGameDialog:
        case Help:
        case Betting:
        case DealFirstCards:
        case DealSecondCards:
        case DealComplete:
        case Insurance:
        case PlayerTurn:
        case DealerTurn:
        case Settlement:
        case RoundOver:
            return true;
        default:
            return false;
    }
}

// Windows key codes, as the key buffer stores them.
namespace vk {
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Alt = 18;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int P = 80;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F3 = 114;
constexpr int F4 = 115;
constexpr int F8 = 119;
constexpr int F9 = 120;
constexpr int F12 = 123;
}  // namespace vk

// Shift states: the sum of these.
namespace shiftstate {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
}  // namespace shiftstate
