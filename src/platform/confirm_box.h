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
};

}  // namespace plat
