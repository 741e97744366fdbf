#pragma once
// One step of the screen loop, for the loop itself and for tests that drive it
// with a state they can look at afterwards.

#include "core/program_state.hpp"
#include "platform/console.hpp"

namespace vanto {

// Runs `screen` until its user is done; answers the screen that comes next.
Screen runScreen(Screen screen, Console& console, ProgramState& state);

// Runs screens from `first` on until the program ends; answers the exit status.
int runScreens(Console& console, ProgramState& state, Screen first = Screen::ProgramStart);

}  // namespace vanto
