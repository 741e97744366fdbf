#pragma once
// Start-up and the main menu: the two places every other screen goes back to.

#include "core/program_state.hpp"
#include "platform/console.hpp"

namespace vanto {

// Enters the graphics mode, initialises the mouse service, answers the main menu.
Screen programStart(Console& console, ProgramState& state);

// Prints the title box, the menu line, its four marks and "■EXECUTAR" over
// whatever the screen shows.
void drawMainMenu(Console& console);

// Plays the title scene, prints the menu over its last frame and polls until
// one of the six marks is hit with the left button; answers where it leads.
Screen mainMenu(Console& console, ProgramState& state);

}  // namespace vanto
