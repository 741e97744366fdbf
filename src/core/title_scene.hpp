#pragma once
// The stick-figure fight every visit of the main menu plays before the menu is
// printed over its last frame. It takes no input and cannot be cut short.

#include "core/program_state.hpp"
#include "platform/console.hpp"

namespace vanto {

void playTitleScene(Console& console, const ProgramState& state);

}  // namespace vanto
