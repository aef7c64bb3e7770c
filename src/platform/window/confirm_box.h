#pragma once

#include <string>

namespace plat {

// The modal OK/Cancel question. Holds the game until answered.
class ConfirmBox {
public:
    virtual ~ConfirmBox() = default;
    // True for OK.
    virtual bool ask(const std::string& text) = 0;
    // Shows a notice the player only acknowledges.
    virtual void notify(const std::string& text) = 0;

    // How the player closed a warning that offers to leave.
    struct WarningAnswer {
        enum Kind {
            Unanswered,  // no box could be shown, or it was ended from outside
            GoOn,        // any other key or button
            F12,         // F12, with its shift state in `shift`
            Closed,      // the box's own window closed by the desktop (Alt+F4)
        };
        Kind kind = Unanswered;
        int shift = 0;
    };
    // Shows a warning as notify() does, and tells how it was closed: the keys
    // that close a box never reach the game, so the game learns them here.
    virtual WarningAnswer warn(const std::string& text) {
        notify(text);
        return {};
    }
    // The size of the box's text in points at 96 dots per inch, as the
    // table's text is measured; 0 keeps the platform's own.
    virtual void setTextSize(float /*points*/) {}
};

}  // namespace plat
