#include "screens/screens.hpp"

namespace vanto {

Screen runOptionsScreen(Console&, ProgramState&) { return Screen::MainMenu; }

}  // namespace vanto
