#pragma once

#include <string>

// The words the voice says for a card code, such as "Ten of hearts " for 10h.
// Upper-cases the caller's code (codes of fewer than two characters are left
// alone and give ""). Every result ends with a blank.
std::string saycard(std::string& x);
