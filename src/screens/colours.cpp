/*
 * Hides the form's controls when the screen is cleared, and inverts their colours for a reversed
 * display. revcolor first turns a system colour into its RGB value, then flips the low 24 bits.
 * invert runs it on a copy and writes the result back only when there is a value. The walks choose
 * which colour properties each kind of control has.
 */
#include "screens/colours.h"

#include "flow/blackjack.h"

using plat::Colour;
using plat::ControlKind;

std::optional<Colour> revcolor(Colour& color) {
    if (color == -1) return std::nullopt;
    if (plat::isSystemColour(color)) {
        // The low 24 bits of a system colour are the index passed to GetSysColor.
        color = plat::GetSysColor(static_cast<int>(static_cast<uint32_t>(color) & 0xFFFFFF));
    }
    // XOR with 0xFFFFFF flips each colour byte; for example rgb(0, 64, 0) becomes rgb(255, 191,
    // 255).
    return color ^ 0xFFFFFF;
}

namespace {

void invert(Colour& property) {
    Colour copy = property;
    // No control holds -1; should one ever, it keeps its colour.
    if (std::optional<Colour> inverted = revcolor(copy)) property = *inverted;
}

}  // namespace

void Blackjack::clear() {
    const int count = ctl.Controls.Count();
    // Picture boxes, timers and lines are not hidden; the walk covers every control added to the
    // collection.
    for (int i = 0; i < count; ++i) {
        plat::Control& c = ctl.Controls.at(i);
        switch (c.kind()) {
            case ControlKind::Label:
            case ControlKind::ListBox:
            case ControlKind::Shape:
            case ControlKind::Image:
                c.Visible = false;
                break;
            default:
                break;
        }
    }
}

void Blackjack::reversecolors() {
    const int count = ctl.Controls.Count();
    for (int i = 0; i < count; ++i) {
        plat::Control& c = ctl.Controls.at(i);
        switch (c.kind()) {
            case ControlKind::Label:
            case ControlKind::PictureBox:
                invert(c.BackColor);
                invert(c.ForeColor);
                break;
            case ControlKind::Shape:
                invert(c.BackColor);
                invert(c.FillColor);
                invert(c.BorderColor);
                break;
            case ControlKind::Line:
                invert(c.BorderColor);
                break;
            default:
                break;
        }
    }
}
