#include <string>

#include "core/settings_header.hpp"
#include "platform/text/cp850.hpp"
#include "screens/path_file.hpp"
#include "screens/prompt_echo.hpp"
#include "screens/rom_name.hpp"
#include "screens/screens.hpp"

namespace vanto {

namespace {

const std::string kPathIntro = cp850::fromUtf8("O path atual eh ");
const std::string kPathHint = cp850::fromUtf8(" para mudar, coloque '?'");
const std::string kNamePrompt = cp850::fromUtf8("Nome da rom (EX: MELDAX ou POKEMON.GBC) ");
const std::string kPathPrompt = cp850::fromUtf8("Path: (Ex: C:\\ROMS\\) ");
const std::string kDefaultRomPath = cp850::fromUtf8("c:\\");
const std::string kChangePathEntry = "?";

}  // namespace

Screen runRomScreen(Console& console, ProgramState& state) {
  LaunchSettings& settings = state.settings;
  settings.romName = "";
  settings.romPath = readRomPath(console);

  drawSettingsHeader(console, MenuItem::Rom);

  console.setTextColor(7);
  console.locate(8, 2);
  console.runShell(romListingCommand(settings.romPath));

  console.locate(6, 2);
  console.setTextColor(2);
  console.printText(kPathIntro);
  console.printText(settings.romPath);
  console.printLine(kPathHint);

  console.setTextColor(7);
  console.locate(4, 2);
  console.printLine(std::string(64, ' '));
  console.locate(4, 2);
  settings.romName = console.inputLine(kNamePrompt, PromptForm::A);

  if (settings.romName == kChangePathEntry) return Screen::ChangeRomPath;

  settings.romName = romNameWithPattern(settings.romName);
  console.setTextColor(7);
  return Screen::MainMenu;
}

Screen changeRomPath(Console& console, ProgramState& state) {
  LaunchSettings& settings = state.settings;

  // The blanks cover the whole path message, which runs past them (and onto the
  // next row) when the directory is long, so no tail of it stays beside the prompt.
  const std::size_t messageLength = kPathIntro.size() + settings.romPath.size() + kPathHint.size();
  console.locate(6, 2);
  console.setTextColor(0);
  console.printLine(blankCovering(std::string(65, ' '), messageLength));

  console.locate(6, 2);
  console.setTextColor(7);
  settings.romPath = console.inputLine(kPathPrompt, PromptForm::B);
  if (settings.romPath.empty()) settings.romPath = kDefaultRomPath;
  if (settings.romPath.back() != '\\') settings.romPath += '\\';

  writeRomPath(console, settings.romPath);
  return Screen::RomScreen;
}

}  // namespace vanto
