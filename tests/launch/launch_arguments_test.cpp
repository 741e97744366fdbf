// What the user typed reaches the emulator as typed. Each case goes the whole
// way: path.cfg's line, the typed ROM name, background file, volume and cheat
// code become the settings the screens leave, the launch builds the command line,
// the real interpreter splits it, and a stand-in nirk on PATH records the
// argument vector it was started with.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/program_state.hpp"
#include "launch/launch.hpp"
#include "platform/headless/headless_console.hpp"
#include "platform/text/cp850.hpp"
#include "screens/options_rows.hpp"
#include "screens/path_file.hpp"
#include "screens/rom_name.hpp"
#include "screens/sound_args.hpp"
#include "support/cell_reader.hpp"
#include "support/nirk_stand_in.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

// "@" in a case stands for the test's own folder, in host form.
struct ArgumentCase {
  const char* what;
  std::string pathLine;  // the first line of path.cfg
  std::string typedName;
  std::string background;
  std::string volume;
  std::string cheat;
  std::vector<std::string> arguments;  // what nirk is started with, after its name
};

const std::vector<ArgumentCase> kCases = {
    {"a plain name", "\"@/\"", "MELDAX", "", "", "", {"@/MELDAX.*"}},
    {"quotes in the ROM name", "\"@/\"", "x\" -nocgb \"y.gb", "", "", "", {"@/x\" -nocgb \"y.gb"}},
    {"a lone quote as the ROM name", "\"@/\"", "\"", "", "", "", {"@/\".*"}},
    {"two quotes in a row", "\"@/\"", "a\"\"b", "", "", "", {"@/a\"\"b.*"}},
    {"quotes and a blank at the ends", "\"@/\"", "\" x \"", "", "", "", {"@/\" x \".*"}},
    {"a leading dash", "", "-C.gb", "", "", "", {"-C.gb"}},
    {"a pipe mark as the name", "", "|more", "", "", "", {"|more.*"}},
    {"a hand-written path.cfg line",
     "\"a\" -nocgb \"b\\\"",
     "x.gb",
     "",
     "",
     "",
     {"a\" -nocgb \"b/x.gb"}},
    {"a quote ending the directory", "\"@/q\"\\\"", "x.gb", "", "", "", {"@/q\"/x.gb"}},
    {"a blank in the directory",
     "\"@/meus jogos\\\"",
     "MELDAX",
     "",
     "",
     "",
     {"@/meus jogos/MELDAX.*"}},
    {"accented letters", "\"@/\"", "\x87\xC6o", "", "", "", {"@/ção.*"}},
    {"quotes in the background",
     "\"@/\"",
     "x.gb",
     "a\" -nocgb \"b.gif",
     "",
     "",
     {"@/x.gb", "-background", "a\" -nocgb \"b.gif"}},
    {"the pager's mark as the background",
     "\"@/\"",
     "x.gb",
     "|more",
     "",
     "",
     {"@/x.gb", "-background", "|more"}},
    {"a lone quote as the background",
     "\"@/\"",
     "x.gb",
     "\"",
     "",
     "",
     {"@/x.gb", "-background", "\""}},
    {"a dash as the background",
     "\"@/\"",
     "x.gb",
     "-nocgb",
     "",
     "",
     {"@/x.gb", "-background", "-nocgb"}},
    {"the pager's mark as the volume",
     "\"@/\"",
     "x.gb",
     "",
     "|more",
     "",
     {"@/x.gb", "-volume", "|more"}},
    {"blanks in the volume still split it",
     "\"@/\"",
     "x.gb",
     "",
     "12 |MORE",
     "",
     {"@/x.gb", "-volume", "12", "|MORE"}},
    {"the pager's two words as the cheat code",
     "\"@/\"",
     "x.gb",
     "",
     "",
     "| more",
     {"@/x.gb", "-cheat", "|", "more"}},
    {"a quote in the volume leaves the background whole",
     "\"@/\"",
     "x.gb",
     "a\" -nocgb \"b.gif",
     "\"",
     "",
     {"@/x.gb", "-volume", "\"", "-background", "a\" -nocgb \"b.gif"}},
    {"a quote in the cheat code is a character, blanks still split",
     "\"@/\"",
     "x.gb",
     "",
     "",
     "\"A B",
     {"@/x.gb", "-cheat", "\"A", "B"}},
    {"the mark in the volume, not last",
     "\"@/\"",
     "x.gb",
     "",
     "|more",
     "ABC-DEF",
     {"@/x.gb", "-volume", "|more", "-cheat", "ABC-DEF"}},
};

class LaunchArguments : public ::testing::Test {
 protected:
  std::string withFolder(const std::string& text) const {
    std::string result;
    for (char c : text) result += (c == '@') ? dir_.string() : std::string(1, c);
    return result;
  }

  // The settings as the ROM, sound, video and options screens leave them.
  void fillSettings(ProgramState& state, const ArgumentCase& c) const {
    LaunchSettings& settings = state.settings;
    settings.romPath = romPathFromLine(withFolder(c.pathLine));
    settings.romName = romNameWithPattern(c.typedName);
    settings.soundArgs = buildSoundArgs(SoundChoice::on, SoundChoice::on, c.volume);
    state.backgroundFile = c.background;
    if (!c.background.empty()) settings.videoArgs = " -background " + c.background;
    AdvancedOptions options;
    options.gameGenieCode = c.cheat;
    settings.optionArgs = optionArgsFor(options);
  }

  std::vector<std::string> recorded() const { return nirk_.argumentsReceived(); }

  testing::TempFolder temp_;
  fs::path dir_ = temp_.path();
  testing::NirkStandIn nirk_{dir_};
};

TEST_F(LaunchArguments, EachTypedValueArrivesByteForByte) {
  for (const ArgumentCase& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(nirk_.recordFile());
    HeadlessConsole console;
    console.setGraphicsMode();
    ProgramState state{console};
    fillSettings(state, c);
    // No key is queued, so the run stops at the wait after the emulator.
    EXPECT_THROW(launchEmulator(console, state), ScriptExhausted);
    std::vector<std::string> expected;
    for (const auto& argument : c.arguments) expected.push_back(withFolder(argument));
    expected.push_back("--");
    EXPECT_EQ(recorded(), expected) << "command line: " << state.settings.commandLine;
  }
}

TEST_F(LaunchArguments, TheScreenShowsTheNameAsTyped) {
  HeadlessConsole console;
  console.setGraphicsMode();
  ProgramState state{console};
  fillSettings(state, kCases[1]);
  EXPECT_THROW(launchEmulator(console, state), ScriptExhausted);
  EXPECT_EQ(testing::screenText(console.raster(), 1, 1, 48),
            "Iniciando Nirk com os parametros x\" -nocgb \"y.gb");
}

// The listing command names the directory the same way, so a directory holding
// quotes is listed as it is.
TEST_F(LaunchArguments, TheListingFindsADirectoryHoldingQuotes) {
  for (const std::string folder : {"q\" -w \"r", "\"", "a\"\"b", "|more"}) {
    SCOPED_TRACE(folder);
    fs::create_directories(dir_ / folder);
    std::ofstream(dir_ / folder / "TETRIS.GB") << "rom";
    HeadlessConsole console;
    console.setGraphicsMode();
    console.locate(8, 2);
    console.runShell(romListingCommand(dir_.string() + "/" + folder + "\\"));
    std::string shown;
    for (int row = 8; row <= 12; ++row) shown += testing::screenText(console.raster(), row, 1, 80);
    EXPECT_NE(shown.find("TETRIS.GB"), std::string::npos) << shown;
    EXPECT_NE(shown.find("1 arquivo(s)"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace vanto
