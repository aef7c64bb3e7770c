#pragma once

#include <string>

class Blackjack;

// Delivers a click on the control named `name` (element `index` of an array,
// -1 otherwise) to its click handler; for a list box `item` is the clicked
// row, which becomes the list's current item first. False when the control
// has no click handler or does not exist.
bool dispatchClick(Blackjack& form, const std::string& name, int index, int item);
