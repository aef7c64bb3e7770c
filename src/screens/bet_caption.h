#pragma once

#include <string>

// The caption of a seat's bet label: " Bet: ", the bet and a blank.
inline std::string betCaption(int bet) {
    return " Bet: " + std::to_string(bet) + " ";
}
