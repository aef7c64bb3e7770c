/*
 * Turns the game as it stands and a seeded Dice into one replay-script line for the soak player.
 * nextInput makes a click about 12 times in 100 and a key otherwise. A key comes first from the
 * style shortcuts, then now and then the card peek, then mostly from the current phase's weighted
 * table and otherwise from the any-phase table. A click aims at a visible control that takes
 * clicks and then asks clickTarget which control really gets that point, so the line names the
 * receiver. Every choice draws from the one Dice, so adding, removing or reordering a draw changes
 * every later input of a seed.
 */
#include "soak/input_choice.h"

#include <algorithm>
#include <vector>

namespace soak {

namespace {

// A key name and its share of the draw; weights are summed per table, so they are relative, not
// percentages.
struct Weighted {
    const char* key;
    int weight;
};

// The keys each phase listens to, weighted so that games move on: bets drift
// down rather than up, so that a game lasts hundreds of rounds.
std::vector<Weighted> phaseKeys(int mode, bool canResume) {
    switch (mode) {
        case OpeningScreen:
            // Enter weighs ten times more when a game can be resumed.
            return {{"Enter", canResume ? 600 : 60},
                    {"F9", 150},
                    {"Space", 20},
                    {"Escape", 20},
                    {"Left", 10},
                    {"Down", 10}};
        case NewGameDialog:
            return {{"Enter", 500}, {"Left", 50},  {"Right", 50}, {"Up", 50},
                    {"Down", 50},   {"Space", 50}, {"Escape", 60}};
        case Betting:
            return {{"Left", 120},  {"Right", 120}, {"Up", 130},   {"Down", 170},
                    {"Enter", 250}, {"Space", 40},  {"Escape", 20}};
        case Insurance:
            return {{"Left", 120}, {"Right", 120}, {"Up", 120},
                    {"Down", 80},  {"Enter", 250}, {"Space", 50}};
        case PlayerTurn:
            return {{"Left", 200}, {"Right", 250}, {"Enter", 350}, {"Space", 40}, {"Up", 10}};
        case RoundOver:
            return {{"Enter", 600}, {"Space", 60}, {"Left", 10}};
        case Help:
            return {{"F1", 300}, {"Escape", 400}, {"Space", 30}, {"Enter", 20}};
        case OptionsMenu:
            return {{"Up", 150},    {"Down", 150},   {"Left", 150}, {"Right", 150},
                    {"Enter", 150}, {"Escape", 150}, {"Space", 30}};
        default:
            // Dealing, the dealer's turn, settling, resuming: keys only get in the way.
            return {{"Enter", 100}, {"Space", 100}, {"Left", 50}, {"Right", 50}, {"Escape", 50}};
    }
}

// Keys of every phase, and keys the game has no use for.
const std::vector<Weighted>& anyPhaseKeys() {
    static const std::vector<Weighted> keys = {
        {"F1", 15}, {"F2", 8},     {"F3", 5},      {"F4", 8},   {"F8", 8},    {"F9", 2},
        {"F12", 3}, {"F5", 1},     {"F6", 1},      {"F7", 1},   {"F10", 1},   {"F11", 1},
        {"P", 4},   {"A", 1},      {"Q", 1},       {"Z", 1},    {"Shift", 2}, {"Ctrl", 2},
        {"Alt", 2}, {"Space", 10}, {"Escape", 10}, {"Enter", 5}};
    return keys;
}

// Walks the table subtracting weights until the roll fits: with Enter 600, Space 60 and Left 10
// the total is 670, and a roll of 640 passes Enter (640 - 600 = 40) and lands on Space.
const char* pick(const std::vector<Weighted>& keys, Dice& dice) {
    int total = 0;
    for (const Weighted& k : keys) total += k.weight;
    int roll = dice.below(total);
    for (const Weighted& k : keys) {
        if (roll < k.weight) return k.key;
        roll -= k.weight;
    }
    return keys.back().key;
}

std::string key(const Blackjack& game, const Style& style, Dice& dice) {
    std::string name;
    const TableState& t = game.table;
    // The hitter shortcut wins 80 times in 100, and only on the player's turn; when it does, no
    // other draw is made for this key.
    if (style.hitter && game.flow.mode == PlayerTurn && dice.chance(80)) {
        // Onto Split when it is offered, else onto Hit; then take it.
        const int want = game.ctl.imgOption(4).Visible ? 4 : 0;
        if (t.selection == want) return "key Enter";
        // With no selection, the key sent is Left when aiming at Split and Right when aiming at
        // Hit.
        if (t.selection < 0) return want == 4 ? "key Left" : "key Right";
        // For example, selection 2 with Split wanted gives Right, and selection 4 with Hit wanted
        // gives Left.
        return t.selection < want ? "key Right" : "key Left";
    }
    if (style.spreader && game.flow.mode == Betting && dice.chance(70)) {
        // Onto the first seat without a bet, and raise it.
        for (int seat = 0; seat <= 3; ++seat) {
            // Bets are kept 1 to 4 while the selection counts seats 0 to 3. When all four seats
            // already bet, the spreader falls through to the ordinary draws.
            if (t.bet[seat + 1] > 0) continue;
            return t.selection == seat ? "key Up" : "key Right";
        }
    }
    if (dice.chance(3)) {
        // The peek at the next card.
        return "key Ctrl+Alt+P";
    }
    if (dice.chance(85)) {
        name = pick(phaseKeys(game.flow.mode, game.flow.canResume), dice);
    } else {
        name = pick(anyPhaseKeys(), dice);
    }
    const bool modifierKey = name == "Shift" || name == "Ctrl" || name == "Alt";
    // A lone Shift, Ctrl or Alt never gets another modifier held; function keys get one 20 times
    // in 100, other keys 8.
    if (!modifierKey && dice.chance(name[0] == 'F' ? 20 : 8)) {
        static const char* const kHeld[] = {
            "Shift+", "Ctrl+", "Alt+", "Shift+Ctrl+", "Ctrl+Alt+", "Shift+Alt+", "Shift+Ctrl+Alt+"};
        name = kHeld[dice.below(7)] + name;
    }
    return "key " + name;
}

// The controls whose clicks the game handles; a click on any other one is
// taken by it and goes no further.
bool takesClicks(const plat::Control& c) {
    // Matched by name only, so every member of a control array named here takes clicks.
    static const char* const kNames[] = {"imgKey",     "imgOption", "lblBet",
                                         "lblOptMenu", "imgSplash", "lblMenu",
                                         "picbox",     "lstMenu",   "lstMenu2"};
    for (const char* n : kNames) {
        if (c.name() == n) return true;
    }
    return false;
}

bool contains(const plat::Control& c, float x, float y) {
    // The right and bottom edges are excluded, so a point on a shared edge belongs to only one of
    // two neighbouring controls.
    return x >= c.Left && x < c.Left + c.Width && y >= c.Top && y < c.Top + c.Height;
}

// A point well inside the part of `c` that lies on the screen, if any does.
bool pointOn(const plat::Control& c, float W, float H, Dice& dice, float& x, float& y) {
    const float left = std::max(c.Left, 0.0f);
    const float right = std::min(c.Left + c.Width, W);
    const float top = std::max(c.Top, 0.0f);
    const float bottom = std::min(c.Top + c.Height, H);
    // Less than 4 twips of visible width or height gives false, and the caller then clicks
    // anywhere.
    if (right - left < 4 || bottom - top < 4) return false;
    // 1 + below(98) runs from 1 to 98, keeping the point between 1% and 98% across the span: with
    // left 100 and width 200, x lies between 102 and 296.
    x = left + (right - left) * static_cast<float>(1 + dice.below(98)) / 100.0f;
    y = top + (bottom - top) * static_cast<float>(1 + dice.below(98)) / 100.0f;
    return true;
}

std::string click(const Blackjack& game, Dice& dice) {
    const FormControls& controls = game.ctl;
    const auto W = static_cast<float>(game.svc.host.screenWidth());
    const auto H = static_cast<float>(game.svc.host.screenHeight());
    float x = 0;
    float y = 0;
    std::vector<const plat::Control*> shown;
    for (const plat::Control* c : controls.Controls.stacking()) {
        // Picture boxes are never aimed at; the table surface is reached only when no aim is made
        // or the point hits nothing else.
        if (c->Visible && takesClicks(*c) && c->kind() != plat::ControlKind::PictureBox) {
            shown.push_back(c);
        }
    }
    bool placed = false;
    if (!shown.empty() && dice.chance(85)) {
        const plat::Control& aim =
            *shown[static_cast<size_t>(dice.below(static_cast<int>(shown.size())))];
        placed = pointOn(aim, W, H, dice, x, y);
    }
    // Either no aim was drawn (15 in 100), nothing was visible, or the aim was too small; the
    // point is then anywhere on the screen, in thousandths.
    if (!placed) {
        x = W * static_cast<float>(dice.below(1000)) / 1000.0f;
        y = H * static_cast<float>(dice.below(1000)) / 1000.0f;
    }
    // The aimed point may sit under a control in front or an open list, so the receiver is found
    // again.
    const plat::Control* target = clickTarget(controls, x, y);
    if (target == nullptr || !takesClicks(*target)) return "";
    std::string line = "click " + target->name();
    if (target->kind() == plat::ControlKind::ListBox) {
        const int rows = static_cast<int>(target->items.size());
        // Now and then below the last row, where no row is chosen.
        const int row = rows == 0 || dice.chance(10) ? -1 : dice.below(rows);
        if (row >= 0) line += "(" + std::to_string(row) + ")";
    } else if (target->index() >= 0) {
        line += "(" + std::to_string(target->index()) + ")";
    }
    return line;
}

}  // namespace

// stacking() is walked from its end, so the last-stacked control is tried first. An open list
// beats any label, picture or shape even when one lies in front of it, and anything else falls
// back to picbox, also for points off the screen.
const plat::Control* clickTarget(const FormControls& controls, float x, float y) {
    const auto& order = controls.Controls.stacking();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const plat::Control* c = *it;
        if (c->Visible && c->kind() == plat::ControlKind::ListBox && contains(*c, x, y)) return c;
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const plat::Control* c = *it;
        if (!c->Visible) continue;
        const plat::ControlKind k = c->kind();
        if ((k == plat::ControlKind::Label || k == plat::ControlKind::Image ||
             k == plat::ControlKind::Shape) &&
            contains(*c, x, y)) {
            return c;
        }
    }
    return controls.picbox;
}

Style drawStyle(Dice& dice) {
    Style style;
    // Two independent 40-in-100 draws, so a session is both spreader and hitter about 16 times in
    // 100.
    style.spreader = dice.chance(40);
    style.hitter = dice.chance(40);
    return style;
}

std::string nextInput(const Blackjack& game, const Style& style, Dice& dice) {
    // The click branch may yield an empty line, which callers must accept.
    return dice.chance(12) ? click(game, dice) : key(game, style, dice);
}

}  // namespace soak
