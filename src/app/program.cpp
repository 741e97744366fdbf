#include "app/program.hpp"

#include "app/screen_loop.hpp"
#include "core/farewell_effect.hpp"
#include "core/main_menu.hpp"
#include "launch/launch.hpp"
#include "screens/screens.hpp"

namespace vanto {

Screen runScreen(Screen screen, Console& console, ProgramState& state) {
  switch (screen) {
    case Screen::ProgramStart:
      return programStart(console, state);
    case Screen::MainMenu:
      return mainMenu(console, state);
    case Screen::RomScreen:
      return runRomScreen(console, state);
    case Screen::ChangeRomPath:
      return changeRomPath(console, state);
    case Screen::SoundScreen:
      return runSoundScreen(console, state);
    case Screen::VideoScreen:
      return runVideoScreen(console, state);
    case Screen::OptionsScreen:
      return runOptionsScreen(console, state);
    case Screen::Launch:
      return launchEmulator(console, state);
    case Screen::Farewell:
      playFarewellEffect(console);
  }
  return Screen::MainMenu;  // not reached: every screen is handled above
}

int runScreens(Console& console, ProgramState& state, Screen first) {
  try {
    // Screens hand over by answering the next one, never by calling it, so the
    // stack stays flat however long the program runs.
    for (Screen screen = first;;) screen = runScreen(screen, console, state);
  } catch (const ProgramEnded& ended) {
    return ended.status;
  }
}

int runProgram(Console& console) {
  ProgramState state(console);
  return runScreens(console, state);
}

}  // namespace vanto
