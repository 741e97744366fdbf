#include "screens/screens.hpp"

namespace vanto {

Screen runRomScreen(Console&, ProgramState&) { return Screen::MainMenu; }
Screen changeRomPath(Console&, ProgramState&) { return Screen::RomScreen; }

}  // namespace vanto
