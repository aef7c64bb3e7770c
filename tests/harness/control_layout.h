#pragma once

#include <string>
#include <vector>

#include "platform/window/control_collection.h"

namespace harness {

// A control as the window shows it: its rectangle in whole pixels of the
// screen, edges rounded as the canvas rounds them so that controls that meet
// in twips meet here too.
struct LaidOutControl {
    std::string name;  // "imgCard(3)", or "lblMenu" for a control that is no array
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
};

// Every visible control in the order the window paints them, back to front:
// labels, images, shapes and lines in their stacking order, then the list
// boxes, which are always drawn in front. A line gives the box of its ends.
// The table surface is drawn over the whole screen of `widthPixels` x
// `heightPixels`, as the window draws it.
std::vector<LaidOutControl> visibleLayout(const plat::ControlCollection& controls, int widthPixels,
                                          int heightPixels);

// "layout: NAME LEFT TOP WIDTH HEIGHT".
std::string formatLayout(const LaidOutControl& c);

// The control of a line made by formatLayout; false for any other line.
bool parseLayout(const std::string& line, LaidOutControl& c);

}  // namespace harness
