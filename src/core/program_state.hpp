#pragma once
// What outlives a screen: the launch settings, the remembered volume and
// background file, and the mouse service. The screen loop owns it and hands it
// to each screen.

#include <optional>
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

// What the ROM screen keeps between its visits.
struct RomScreenMemory {
  // The directory the path row shows: romPath, or the current directory when
  // path.cfg names none.
  std::string shownPath;
  // A directory the path change could not store in path.cfg: it stands in for
  // the file for the rest of the run, with the message that tells why.
  std::optional<std::string> unsavedPath;
  std::string unsavedMessage;  // code page 850
};

struct ProgramState {
  explicit ProgramState(Console& console) : mouse(console.pointer()) {}

  LaunchSettings settings;
  std::string volumeSetting;   // the last volume typed, kept across visits
  std::string backgroundFile;  // the background picture, kept across visits
  int rightAccentColor = 14;   // the right fighter's accent colour in the title scene
  RomScreenMemory rom;
  MouseService mouse;
};

}  // namespace vanto
