#pragma once
// What outlives a screen: the launch settings, the remembered volume and
// background file, and the mouse service. The screen loop owns it and hands it
// to each screen.

#include <string>

#include "input/mouse_service.hpp"
#include "platform/console.hpp"

namespace vanto {

struct LaunchSettings {
  std::string romPath;
  std::string romName;
  std::string soundArgs;
  std::string videoArgs;
  std::string optionArgs;
  std::string commandLine;
};

// The states of the one screen loop; each screen answers the one that comes next.
enum class Screen {
  ProgramStart,
  MainMenu,
  RomScreen,
  ChangeRomPath,
  SoundScreen,
  VideoScreen,
  OptionsScreen,
  Launch,
  Farewell,
};

struct ProgramState {
  explicit ProgramState(Console& console) : mouse(console.pointer()) {}

  LaunchSettings settings;
  std::string volumeSetting;   // the last volume typed, kept across visits
  std::string backgroundFile;  // the background picture, kept across visits
  int rightAccentColor = 14;   // the right fighter's accent colour in the title scene
  MouseService mouse;
};

}  // namespace vanto
