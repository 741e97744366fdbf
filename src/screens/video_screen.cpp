#include "screens/screens.hpp"

namespace vanto {

Screen runVideoScreen(Console&, ProgramState&) { return Screen::MainMenu; }

}  // namespace vanto
