/*
 * Turns a card code into the words the voice says, taking the rank from the code's first character
 * and the suit from its last, after upper-casing the code in place.
 */
#include "speech/card_words.h"

#include <cctype>

namespace {

const char* rankWords(char c) {
    switch (c) {
        case 'A':
            return "Ace of ";
        case '2':
            return "Two of ";
        case '3':
            return "Three of ";
        case '4':
            return "Four of ";
        case '5':
            return "Five of ";
        case '6':
            return "Six of ";
        case '7':
            return "Seven of ";
        case '8':
            return "Eight of ";
        case '9':
            return "Nine of ";
        case '1':
            return "Ten of ";  // the code "10" is known by its "1"
        case 'J':
            return "Jack of ";
        case 'Q':
            return "Queen of ";
        case 'K':
            return "King of ";
        default:
            return "";
    }
}

const char* suitWords(char c) {
    switch (c) {
        case 'H':
            return "hearts ";
        case 'D':
            return "diamonds ";
        case 'S':
            return "spades ";
        case 'C':
            return "clubs ";
        default:
            return "";
    }
}

}  // namespace

std::string saycard(std::string& x) {
    if (x.size() < 2) return "";
    // Upper-casing in place lets a lower-case suit such as the h of 10h match the cases above; the
    // caller's string keeps the change.
    for (char& c : x) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // An unknown character on either side drops only its half: "KD" gives "King of diamonds ",
    // while "KX" gives "King of ".
    return std::string(rankWords(x.front())) + suitWords(x.back());
}
