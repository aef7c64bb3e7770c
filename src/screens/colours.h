#pragma once

#include <optional>

#include "platform/window/colour.h"

// The complement of a colour, a system colour first resolved to its RGB value
// (written back into `color`). -1 is no colour and gives no value.
std::optional<plat::Colour> revcolor(plat::Colour& color);
