/*
 * Sends a click on a named control to that control's handler on the form. For an array control,
 * the element must exist. A single control only takes an index below zero. The two list boxes
 * first make the clicked row their current item, and a row out of range stops the click. Any name
 * not listed here returns false and calls no handler.
 */
#include "flow/click_dispatch.h"

#include "flow/blackjack.h"

namespace {

bool elementExists(const plat::ControlArray& array, int index) {
    return array.exists(index);
}

// A click below the last row (no row at all) reaches the list with no row
// chosen: it closes an advice popup like any click on it.
bool selectRow(plat::Control& list, int item) {
    if (item == -1) {
        list.ListIndex = -1;
        return true;
    }
    if (item < 0 || item >= static_cast<int>(list.items.size())) return false;
    list.ListIndex = item;
    return true;
}

}  // namespace

bool dispatchClick(Blackjack& form, const std::string& name, int index, int item) {
    FormControls& c = form.ctl;
    if (name == "imgKey" && elementExists(c.imgKey, index)) {
        form.imgKey_Click(index);
    } else if (name == "imgOption" && elementExists(c.imgOption, index)) {
        form.imgOption_Click(index);
    } else if (name == "lblBet" && elementExists(c.lblBet, index)) {
        form.lblBet_Click(index);
    } else if (name == "lblOptMenu" && elementExists(c.lblOptMenu, index)) {
        form.lblOptMenu_Click(index);
    } else if (name == "imgSplash" && index < 0) {
        form.imgSplash_Click();
    } else if (name == "lblMenu" && index < 0) {
        form.lblMenu_Click();
    } else if (name == "picbox" && index < 0) {
        form.picbox_Click();
    } else if (name == "lstMenu") {
        // The row is `index` when it is zero or more, and `item` otherwise. For example, row 7 on
        // a five-row list returns false and lstMenu_Click is never called.
        if (!selectRow(*c.lstMenu, index >= 0 ? index : item)) return false;
        form.lstMenu_Click();
    } else if (name == "lstMenu2") {
        if (!selectRow(*c.lstMenu2, index >= 0 ? index : item)) return false;
        form.lstMenu2_Click();
    } else {
        return false;
    }
    return true;
}
