#include "screens/screens.hpp"

namespace vanto {

Screen runSoundScreen(Console&, ProgramState&) { return Screen::MainMenu; }

}  // namespace vanto
