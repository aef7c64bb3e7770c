#pragma once

#include <string>

#include "platform/files/resource_store.h"
#include "platform/window/control_collection.h"
#include "platform/window/text_measurer.h"

// The key pictures of the legends, by their key.
namespace keypic {
constexpr int Left = 0;
constexpr int Right = 1;
constexpr int Up = 2;
constexpr int Down = 3;
constexpr int Enter = 4;
}  // namespace keypic

// The card pictures with a place of their own: the dealer's two opening
// cards, and the range the drawn cards take in turn. A seat's opening cards
// are its number and its number + 5.
namespace cardpic {
constexpr int DealerUp = 5;
constexpr int DealerHole = 10;
constexpr int FirstDrawn = 11;
constexpr int LastDrawn = 60;
}  // namespace cardpic

// The window `blackjack` and every control on its table surface, created with
// their design values (a window of 9855 x 6840 twips).
struct FormControls {
    FormControls(const plat::TextMeasurer& measurer, const plat::ResourceStore& resources);
    FormControls(const FormControls&) = delete;
    FormControls& operator=(const FormControls&) = delete;

    plat::ControlCollection Controls;

    // The window's own size and font; the font only measures text.
    float Width = 9855;
    float Height = 6840;
    std::string FontName = "Arial";
    float FontSize = 9.75f;
    bool FontBold = true;
    float TextWidth(const std::string& text) const;
    float TextHeight(const std::string& text) const;

    plat::Control* picbox = nullptr;
    plat::Control* Engine = nullptr;
    plat::Control* lstMenu2 = nullptr;
    plat::Control* lstMenu = nullptr;
    plat::Control* imgScore = nullptr;
    plat::Control* lblSetup = nullptr;
    plat::Control* lblInsurance = nullptr;
    plat::Control* imgHelp = nullptr;
    plat::Control* lblMenu = nullptr;
    plat::Control* imgSplash = nullptr;
    plat::Control* shpSel = nullptr;
    plat::Control* shpOff = nullptr;
    plat::Control* lblCol = nullptr;

    plat::ControlArray imgKey;
    plat::ControlArray lne;
    plat::ControlArray lblOptMenu;
    plat::ControlArray imgTick;
    plat::ControlArray imgPlayer;
    plat::ControlArray imgResult;
    plat::ControlArray shpInsurance;
    plat::ControlArray lblTotal;
    plat::ControlArray shpArea;
    plat::ControlArray lblPlayer;
    plat::ControlArray imgOption;
    plat::ControlArray lblAmt;
    plat::ControlArray lblBet;
    plat::ControlArray imgCard;
    plat::ControlArray lblBar;
    plat::ControlArray shpBar;
};
