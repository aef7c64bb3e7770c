#pragma once

#include <string>

namespace plat {

// Whether the window system that Qt will choose (from `-platform`,
// QT_QPA_PLATFORM and the desktop session, as Qt does) can be opened, asked
// before Qt tries: Qt ends the program on the spot when it finds none, and a
// blind player would hear nothing. Empty when one of Qt's choices can be
// opened, or is one this does not check; else why not, in words a player can
// be told.
std::string windowSystemUnreachable(int argc, const char* const* argv);

}  // namespace plat
