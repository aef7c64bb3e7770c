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
    // The size of the box's text in points at 96 dots per inch, as the
    // table's text is measured; 0 keeps the platform's own.
    virtual void setTextSize(float /*points*/) {}
};

}  // namespace plat
