#pragma once

// The game's sound effects by what they mark. A name of one digit is one of
// four recordings, picked at random each time.
namespace effect {
constexpr const char* Cheer = "1";        // the player's blackjack or 21
constexpr const char* DealerBust = "2";   // the dealer went bust
constexpr const char* PlayerBust = "3";   // the player went bust
constexpr const char* HouseWins = "4";    // the dealer's blackjack or 21, or no hand to beat
constexpr const char* Limit = "limit";    // not allowed: no chips for it, or at a limit
constexpr const char* Ripple = "ripple";  // the riffle beside the shuffle
}  // namespace effect
