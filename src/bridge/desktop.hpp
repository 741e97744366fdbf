#pragma once
// What the bridge asks of the machine before the game starts: the desktop's
// usable area and the mGBA configuration that mgba will read.

#include <optional>
#include <string>

#include "bridge/window_scale.hpp"

namespace nirk {

// The usable area (without panels and docks) of the first display of the X
// display in DISPLAY, or nothing when there is none to ask.
std::optional<DesktopArea> usableDesktopArea();

// The text of the config.ini mgba reads when started in the current directory:
// ./config.ini beside a ./portable.ini, else the one in $XDG_CONFIG_HOME/mgba
// (~/.config/mgba). Nothing when there is none.
std::optional<std::string> mgbaConfigText();

}  // namespace nirk
