/*
 * Turns the window's controls, measured in twips, into pixel rectangles for layout checks, and
 * writes and reads each one as a single text line. visibleLayout first takes the twips-per-pixel
 * scale from a picture box stretched over the screen, then lays out the drawn kinds, with the list
 * boxes after them. formatLayout and parseLayout are each other's inverse for one control.
 */
#include "harness/control_layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace harness {

namespace {

constexpr const char* kPrefix = "layout: ";

// Twips a pixel across and down: the surface over the whole screen. Divided
// by, not multiplied with, so that 15 twips a pixel give exact pixels.
struct Scale {
    double x = 15;
    double y = 15;
};

LaidOutControl laidOut(const plat::Control& c, const Scale& scale) {
    LaidOutControl out;
    out.name = c.index() < 0 ? c.name() : c.name() + "(" + std::to_string(c.index()) + ")";
    double left = c.Left;
    double top = c.Top;
    double right = c.Left + c.Width;
    double bottom = c.Top + c.Height;
    if (c.kind() == plat::ControlKind::Line) {
        left = std::min(c.X1, c.X2);
        right = std::max(c.X1, c.X2);
        top = std::min(c.Y1, c.Y2);
        bottom = std::max(c.Y1, c.Y2);
    }
    // Each edge is rounded on its own and the size is taken as the difference, so two controls
    // that meet in twips also meet in pixels: Left 100 and Width 100 at 15 twips a pixel give left
    // 7, right 13 and width 6.
    out.left = std::lround(left / scale.x);
    out.top = std::lround(top / scale.y);
    out.width = std::max(0L, std::lround(right / scale.x) - out.left);
    out.height = std::max(0L, std::lround(bottom / scale.y) - out.top);
    return out;
}

bool drawn(const plat::Control& c) {
    switch (c.kind()) {
        case plat::ControlKind::Label:
        case plat::ControlKind::Image:
        case plat::ControlKind::Shape:
        case plat::ControlKind::Line:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<LaidOutControl> visibleLayout(const plat::ControlCollection& controls, int widthPixels,
                                          int heightPixels) {
    Scale scale;
    for (const plat::Control* c : controls.stacking()) {
        // Any picture box with a size sets the scale, so the last one in stacking order wins; with
        // none, or with a zero screen size, the default of 15 stays.
        if (c->kind() == plat::ControlKind::PictureBox && c->Width > 0 && c->Height > 0 &&
            widthPixels > 0 && heightPixels > 0) {
            scale = {static_cast<double>(c->Width) / widthPixels,
                     static_cast<double>(c->Height) / heightPixels};
        }
    }
    std::vector<LaidOutControl> out;
    for (const plat::Control* c : controls.stacking()) {
        if (c->Visible && drawn(*c)) out.push_back(laidOut(*c, scale));
    }
    for (const plat::Control* c : controls.stacking()) {
        if (c->Visible && c->kind() == plat::ControlKind::ListBox) {
            out.push_back(laidOut(*c, scale));
        }
    }
    return out;
}

std::string formatLayout(const LaidOutControl& c) {
    std::ostringstream s;
    s << kPrefix << c.name << ' ' << c.left << ' ' << c.top << ' ' << c.width << ' ' << c.height;
    return s.str();
}

bool parseLayout(const std::string& line, LaidOutControl& c) {
    // rfind from position 0 only tests whether the line starts with the prefix.
    if (line.rfind(kPrefix, 0) != 0) return false;
    std::istringstream s(line.substr(std::char_traits<char>::length(kPrefix)));
    LaidOutControl parsed;
    if (!(s >> parsed.name >> parsed.left >> parsed.top >> parsed.width >> parsed.height)) {
        return false;
    }
    std::string rest;
    // A token after the height, as from a name holding a space, rejects the line; c is written
    // only once all five fields have been read.
    if (s >> rest) return false;
    c = parsed;
    return true;
}

}  // namespace harness
