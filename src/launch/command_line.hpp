#pragma once
// The emulator's command line and the part of it the launch message shows.

#include <string>

#include "core/program_state.hpp"

namespace vanto {

// "nirk " + romPath + romName + soundArgs + videoArgs + optionArgs, joined with
// nothing in between. The interpreter splits words at blanks, so a ROM whose
// directory or name holds a blank has that piece written in double quotes, and
// so has the background file at the end of videoArgs; without a blank the pieces
// are joined as they are.
std::string buildCommandLine(const LaunchSettings& settings, const std::string& backgroundFile);

// The ROM name and the switches, as the launch message shows them: never quoted.
std::string launchMessageTail(const LaunchSettings& settings);

}  // namespace vanto
