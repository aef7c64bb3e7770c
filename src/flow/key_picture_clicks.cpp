/*
 * Turns a click on one of the on-screen key pictures into the key that picture stands for in the
 * current phase. The key goes through the same buffer as a keypress. When the picture has a
 * pressed look, that image is loaded from the temp folder.
 */
#include "flow/blackjack.h"

namespace {

struct KeyPicture {
    int key;
    const char* pressed;  // the pressed look, or null
};

// What each of the five shown key pictures stands for in a phase; key 0 for none.
KeyPicture keyPictureFor(int mode, int index) {
    static const KeyPicture kTitle[] = {{vk::F1, nullptr},
                                        {vk::F8, nullptr},
                                        {vk::F9, nullptr},
                                        {vk::F12, nullptr},
                                        {vk::Enter, nullptr}};
    static const KeyPicture kLegend[] = {{vk::Left, "cl-1"},
                                         {vk::Right, "cr-1"},
                                         {vk::Up, "cu-1"},
                                         {vk::Down, "cd-1"},
                                         {vk::Enter, "en-1"}};
    static const KeyPicture kHelp[] = {{vk::F1, "fNP-1"}, {vk::Escape, "fEH-1"}};
    switch (mode) {
        case OpeningScreen:
            if (index >= 0 && index <= 4) return kTitle[index];
            break;
        case Betting:
        case OptionsMenu:
        case NewGameDialog:
        case Insurance:
            if (index >= 0 && index <= 4) return kLegend[index];
            break;
        case RoundOver:
            // At the end of a round, every key picture stands for Enter.
            return {vk::Enter, nullptr};
        case Help:
            // In help only the first two pictures stand for a key, so any other index does
            // nothing.
            if (index == 0 || index == 1) return kHelp[index];
            break;
        default:
            break;
    }
    return {0, nullptr};
}

}  // namespace

void Blackjack::imgKey_Click(int Index) {
    const KeyPicture picture = keyPictureFor(flow.mode, Index);
    if (picture.key == 0) return;
    // The key is queued with no shift state, as if pressed on its own.
    Form_KeyDown(picture.key, 0);
    if (picture.pressed != nullptr) {
        plat::Control& key = ctl.imgKey(Index);
        key.LoadPicture(engine.tempFolder + picture.pressed + ".gif");
        key.Refresh();
    }
}
