#pragma once
// The four settings screens. Each draws its header, runs until its user is done,
// writes its field of the launch settings and answers the main menu.

#include "core/program_state.hpp"
#include "platform/console.hpp"

namespace vanto {

Screen runRomScreen(Console& console, ProgramState& state);
Screen changeRomPath(Console& console, ProgramState& state);
Screen runSoundScreen(Console& console, ProgramState& state);
Screen runVideoScreen(Console& console, ProgramState& state);
Screen runOptionsScreen(Console& console, ProgramState& state);

}  // namespace vanto
