/*
 * Stores each key in a one-key buffer, runs the keys that work in every phase, and speaks the next
 * card in the shoe. A new key replaces any key still waiting in the buffer.
 */
#include "flow/blackjack.h"
#include "speech/card_words.h"

void Blackjack::Form_KeyDown(int keyCode, int shift) {
    // The buffer holds one key as two characters; codes beyond a character
    // never come from the keys the game knows.
    if (keyCode < 0 || keyCode > 255 || shift < 0 || shift > 7) return;
    // For example, Enter with Ctrl is stored as character 13 followed by '2'.
    flow.keyBuffer.assign(1, static_cast<char>(keyCode));
    flow.keyBuffer.push_back(static_cast<char>('0' + shift));
}

void Blackjack::globalKeys() {
    if (KeyCode == vk::F1 && Shift == 0) showhelp();
    if (KeyCode == vk::F1 && Shift == shiftstate::Shift) changevoice(0);
    if (KeyCode == vk::F1 && Shift == shiftstate::Ctrl) changevoice(1);
    // Any shift state above Ctrl alone, such as one that includes Alt or both Shift and Ctrl,
    // changes the speed.
    if (KeyCode == vk::F1 && Shift > shiftstate::Ctrl) changespeed();
    if (KeyCode == vk::F2) hint();
    if (KeyCode == vk::F3) reversecolors();
    if (KeyCode == vk::F4) hilo();
    if (KeyCode == vk::F8) optionsmenu();
    if (KeyCode == vk::F9) newgame();
    if (KeyCode == vk::F12) quitgame(Shift);
    if (KeyCode == vk::P && Shift == shiftstate::Ctrl + shiftstate::Alt) peekNextCard();
}

void Blackjack::peekNextCard() {
    if (table.shoePosition >= kShoeSize || table.shoePosition < 0) return;
    // This reads the card one place past shoePosition, the card the next draw is expected to give.
    engine.speechQueue = saycard(table.shoe[static_cast<size_t>(table.shoePosition) + 1]);
}
