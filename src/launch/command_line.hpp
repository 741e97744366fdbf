#pragma once
// The emulator's command line and the part of it the launch message shows.

#include <string>

#include "core/program_state.hpp"

namespace vanto {

// "nirk " + romPath + romName + soundArgs + videoArgs + optionArgs, joined with
// nothing in between. The interpreter splits the line into words, so the ROM
// (directory and name together) and the background file at the end of videoArgs
// are each written with quoteWord: whatever they hold, blanks, double quotes, a
// leading "-" or "|more", the emulator gets each as one argument. A plain ROM
// path is joined as it is. The typed values inside the switches (volume, cheat
// code) still split at their blanks, but never become the pager's mark.
std::string buildCommandLine(const LaunchSettings& settings, const std::string& backgroundFile);

// The ROM name and the switches, as the launch message shows them: never quoted.
std::string launchMessageTail(const LaunchSettings& settings);

}  // namespace vanto
