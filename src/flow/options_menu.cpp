/*
 * Drives the options page, whose four rows (version, decks, animation, sound) each show their
 * values as labels chosen by arrow keys or clicks. menuOption[row+1][1] holds a row's first label
 * index and [2] its chosen offset, while table.selection mirrors the current row's offset. Enter
 * copies the offsets into the table and preferences; Escape leaves both as they were. Both close
 * through closeOptionsPage, which hides the page and restores the earlier mode and seat.
 */
#include "flow/blackjack.h"

namespace {

const char* const kRowPrompts[] = {"Choose the version, currently set to ",
                                   "Choose the number of decks of cards, currently set to ",
                                   "Animation effects, currently set to ",
                                   "Sound effects, currently set to "};

// The spoken name of a row's value.
std::string valueName(int row, int offset) {
    static const char* const kVersion[] = {"European", "American"};
    static const char* const kDecks[] = {"One deck",   "Two decks",  "Three decks",
                                         "Four decks", "Five decks", "Six decks"};
    static const char* const kAnimation[] = {"Animation on", "Animation off"};
    static const char* const kSound[] = {"Sound effects on", "Sound effects off"};
    switch (row) {
        case 0:
            return offset >= 0 && offset <= 1 ? kVersion[offset] : "";
        case 1:
            return offset >= 0 && offset <= 5 ? kDecks[offset] : "";
        case 2:
            return offset >= 0 && offset <= 1 ? kAnimation[offset] : "";
        case 3:
            return offset >= 0 && offset <= 1 ? kSound[offset] : "";
        default:
            return "";
    }
}

}  // namespace

BlockResult Blackjack::optionsMenuKeys() {
    if (KeyCode > 0) resetKeyPictures();
    int& row = flow.menuRow;
    // Left and Right act only once a row is chosen, since menuRow -1 means none. Values wrap: Left
    // from offset 0 on the decks row gives 5.
    if ((KeyCode == vk::Left || KeyCode == vk::Right) && row > -1) {
        table.selection += KeyCode == vk::Left ? -1 : 1;
        // The decks row has six values, offsets 0 to 5; every other row has two.
        const int highest = row == 1 ? 5 : 1;
        if (table.selection < 0) table.selection = highest;
        if (table.selection > highest) table.selection = 0;
        flow.menuOption[row + 1][2] = table.selection;
        centreTick(ctl.imgTick(row), ctl.lblOptMenu(flow.menuOption[row + 1][1] + table.selection));
        engine.speechQueue = valueName(row, table.selection);
    }
    if (KeyCode == vk::Up || KeyCode == vk::Down) {
        // Rows wrap: Up from row 0 goes to row 3, and Down from row 3 goes to row 0.
        row += KeyCode == vk::Up ? -1 : 1;
        if (row < 0) row = 3;
        if (row > 3) row = 0;
        plat::Control& band = *ctl.shpSel;
        // The band sits 300 above the row's first label and 300 in from each side, and is an
        // eighth of the screen high.
        band.Top = ctl.lblOptMenu(flow.menuOption[row + 1][1]).Top - 300;
        band.Left = 300;
        band.Width = static_cast<float>(svc.host.screenWidth() - 600);
        band.Height = static_cast<float>(svc.host.screenHeight()) / 8;
        band.FillColor = plat::rgb(0, 0, 255);
        band.DrawMode = plat::drawmode::NotXorPen;
        band.ZOrder(0);
        band.Visible = true;
        // The selection is reloaded from the new row's stored offset, so Left and Right carry on
        // from its value.
        table.selection = flow.menuOption[row + 1][2];
        engine.speechQueue = std::string(kRowPrompts[row]) + valueName(row, table.selection);
    }
    if (KeyCode == vk::Space) engine.speechQueue = flow.lastPrompt;
    if (KeyCode == vk::Escape) closeOptionsPage("cancelled");
    if (KeyCode == vk::Enter) {
        table.european = flow.menuOption[1][2] != 1;
        // Offsets are zero-based, so deck offset 2 means three decks.
        table.deckCount = flow.menuOption[2][2] + 1;
        flow.preferences[EffectsOff] = flow.menuOption[4][2];
        flow.preferences[AnimationOff] = flow.menuOption[3][2];
        flow.preferences[RulesVersion] = flow.menuOption[1][2];
        flow.preferences[DeckCount] = flow.menuOption[2][2] + 1;
        closeOptionsPage("settings saved");
        // A new deck count resets every seat to 100 chips and starts a round with the shoe reset.
        if (table.deckCount != flow.menuDeckCount) {
            table.shoePosition = kShoeSize;
            for (size_t i = 1; i <= 4; ++i) table.chips[i] = 100;
            newround();
        }
    }
    return BlockResult::ToPump;
}

// The given word is spoken ahead of the prompt that was current before the page, with a tab
// between them. The band's DrawMode goes back to CopyPen.
void Blackjack::closeOptionsPage(const char* word) {
    ctl.lblSetup->Visible = false;
    for (int i = 0; i <= 19; ++i) ctl.lblOptMenu(i).Visible = false;
    for (int i = 0; i <= 4; ++i) ctl.imgTick(i).Visible = false;
    ctl.shpSel->DrawMode = plat::drawmode::CopyPen;
    ctl.shpSel->Visible = false;
    flow.mode = flow.previousMode;
    engine.speechQueue = std::string(word) + "\t" + flow.lastPrompt;
    for (int i = 0; i <= 4; ++i) ctl.imgKey(i).Visible = false;
    display();
    returnToSeat();
}

// What the options page and the new-game dialog chose must never reach the
// betting keys as a seat.
void Blackjack::returnToSeat() {
    // A negative seat means none, so only a real seat is highlighted again during betting.
    table.selection = flow.seatBeforeOverlay;
    if (flow.mode == Betting && table.selection >= 0) highlightSeat(plat::drawmode::Whiteness);
}

// A click on a value label of the options page chooses it at once.
void Blackjack::optionsLabelClick(int Index) {
    // Maps a label index to a row and offset: 2–3 version, 5–10 decks, 12–13 animation, 15–16
    // sound, and 19 acts as Enter. For example, label 7 is row 1, offset 2, three decks.
    int row = -1;
    int offset = 0;
    if (Index == 2 || Index == 3) {
        row = 0;
        offset = Index - 2;
    } else if (Index >= 5 && Index <= 10) {
        row = 1;
        offset = Index - 5;
    } else if (Index == 12 || Index == 13) {
        row = 2;
        offset = Index - 12;
    } else if (Index == 15 || Index == 16) {
        row = 3;
        offset = Index - 15;
    }
    if (row >= 0) {
        flow.menuOption[row + 1][2] = offset;
        flow.menuRow = row;
        table.selection = offset;
        centreTick(ctl.imgTick(row), ctl.lblOptMenu(Index));
        engine.speakSyncNext = 0;
        sayit(valueName(row, offset));
    } else if (Index == 19) {
        Form_KeyDown(vk::Enter, 0);
        plat::Control& label = ctl.lblOptMenu(19);
        label.ForeColor = plat::rgb(255, 0, 0);
        label.Refresh();
    }
    // The band hides on every click, but menuRow now names the clicked row, so Left and Right
    // still act on it.
    ctl.shpSel->Visible = false;
}
