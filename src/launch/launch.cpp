#include "launch/launch.hpp"

#include "launch/command_line.hpp"
#include "platform/text/cp850.hpp"

namespace vanto {

Screen launchEmulator(Console& console, ProgramState& state) {
  LaunchSettings& settings = state.settings;
  console.clearScreen();
  console.setTextColor(kLightGrey);
  settings.commandLine = buildCommandLine(settings, state.backgroundFile);

  console.printText(cp850::fromUtf8("Iniciando Nirk com os parametros "));
  console.printLine(launchMessageTail(settings));
  console.printLine("");
  console.printLine("");

  console.runShell(settings.commandLine);
  // The console drops the keys pressed while the emulator ran, so this waits for
  // a new one.
  console.waitForKey();
  return Screen::ProgramStart;
}

}  // namespace vanto
