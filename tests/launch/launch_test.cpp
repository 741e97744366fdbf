// The emulator launch: the command line it builds, what it shows, and a real run
// of a stand-in emulator through the command interpreter.

#include "launch/launch.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launch/command_line.hpp"
#include "platform/headless/headless_console.hpp"
#include "platform/text/cp850.hpp"
#include "support/call_recorder.hpp"
#include "support/cell_reader.hpp"
#include "support/nirk_stand_in.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

using testing::CallRecorder;
using testing::cellsBlank;
using testing::cellsShow;
using testing::RecordedCall;

// Settings as they look when each screen has added its switches. Each piece brings its own blanks,
// so two may meet, as between "2" and "-volume"; the command line keeps them that way.
LaunchSettings allScreensUsed() {
  LaunchSettings s;
  s.romPath = "C:\\ROMS\\";
  s.romName = std::string("MELDAX") + ".*";
  s.soundArgs = std::string(" -stereo 2 ") + " -volume " + "12";
  s.videoArgs = std::string(" -video ") + "2";
  s.optionArgs = std::string(" -nocrc ") + " -csw ";
  return s;
}

struct CommandLineCase {
  const char* name;
  // The cases fill this by position: directory, name, sound, video and options come first. Moving
  // a member of LaunchSettings would shift the values without a compile error, as they are all
  // strings.
  LaunchSettings settings;
  // Passed apart from the switches because " -background fundo azul.gif" alone doesn't tell where
  // the file name ends, and the builder has to know which words to put in quotes.
  std::string backgroundFile;
  std::string expected;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, JoinsThePiecesInOrder) {
  const CommandLineCase& c = GetParam();
  EXPECT_EQ(buildCommandLine(c.settings, c.backgroundFile), c.expected);
}

// Quotes appear only where a piece needs them: around a ROM path or background holding a blank, or
// around a last word that would read as the pager's mark. In the two-word form only "more" is
// quoted, and the blanks after it stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CommandLineCase{"NothingSet", {}, "", "nirk "},
        CommandLineCase{"AllScreensUsed", allScreensUsed(), "",
                        "nirk C:\\ROMS\\MELDAX.* -stereo 2  -volume 12 -video 2 -nocrc  -csw "},
        CommandLineCase{"OnlyTheRom",
                        {"C:\\ROMS\\", "TETRIS.gbc", "", "", "", ""},
                        "",
                        "nirk C:\\ROMS\\TETRIS.gbc"},
        CommandLineCase{"SoundThenVideoThenOptions",
                        {"", "", " -sound 0", " -video 5", " -nojoy ", ""},
                        "",
                        "nirk  -sound 0 -video 5 -nojoy "},
        CommandLineCase{"RomDirectoryWithABlank",
                        {"C:\\MEUS JOGOS\\", "MELDAX.*", " -stereo 0", "", "", ""},
                        "",
                        "nirk \"C:\\MEUS JOGOS\\MELDAX.*\" -stereo 0"},
        CommandLineCase{"RomNameWithABlank",
                        {"C:\\ROMS\\", "SUPER MELDAX.gb", "", "", "", ""},
                        "",
                        "nirk \"C:\\ROMS\\SUPER MELDAX.gb\""},
        CommandLineCase{"DirectoryWithABlankAndNoName",
                        {"C:\\MEUS JOGOS\\", "", "", "", "", ""},
                        "",
                        "nirk \"C:\\MEUS JOGOS\\\""},
        CommandLineCase{"BackgroundWithABlank",
                        {"", "", "", " -video 1 -background fundo azul.gif", " -2p ", ""},
                        "fundo azul.gif",
                        "nirk  -video 1 -background \"fundo azul.gif\" -2p "},
        // A double quote inside a quoted word is written twice.
        CommandLineCase{"RomNameWithQuotes",
                        {"C:\\ROMS\\", "x\" -nocgb \"y.gb", "", "", "", ""},
                        "",
                        "nirk \"C:\\ROMS\\x\"\" -nocgb \"\"y.gb\""},
        // The emulator's output is never paged: a typed value that would end the
        // line as the pager's mark is kept an argument.
        CommandLineCase{"VolumeTypedAsThePagersMark",
                        {"C:\\ROMS\\", "x.gb", " -volume 1 |more", "", "", ""},
                        "",
                        "nirk C:\\ROMS\\x.gb -volume 1 \"|more\""},
        CommandLineCase{"CheatTypedAsThePagersTwoWords",
                        {"", "", "", "", " -cheat | more  ", ""},
                        "",
                        "nirk  -cheat | \"more\"  "},
        CommandLineCase{"BackgroundWithoutABlank",
                        {"", "", "", " -background C:\\nirk.gif", "", ""},
                        "C:\\nirk.gif",
                        "nirk  -background C:\\nirk.gif"},
        // A name the video screen has not put into its switches yet stays out.
        CommandLineCase{"BackgroundNotInTheSwitches",
                        {"", "", "", " -video 3", "", ""},
                        "fundo azul.gif",
                        "nirk  -video 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, WorkedExampleIs66Characters) {
  // "nirk " is 5, the directory 8, the name 8, sound 22, video 9 and options 14, which makes 66.
  EXPECT_EQ(buildCommandLine(allScreensUsed(), "").size(), 66u);
}

// Runs the launch without starting a process: a handler takes the command instead. The launch
// talks to the recorder, which passes calls on to the headless console, while the tests queue keys
// and read the screen on the headless console directly.
class LaunchTest : public ::testing::Test {
 protected:
  LaunchTest() {
    headless.setShellHandler([this](const std::string& command) {
      commands.push_back(command);
      // Taken while the command is being run, since this is where the emulator's own output would
      // begin.
      rowAtShell = headless.cursorRow();
      columnAtShell = headless.cursorColumn();
    });
    // Called on the inner console, so it doesn't appear among the recorded calls.
    headless.setGraphicsMode();
  }

  // The order of these three matters: the recorder is built on the headless console and the state
  // on the recorder.
  HeadlessConsole headless;
  CallRecorder console{headless};
  ProgramState state{console};
  std::vector<std::string> commands;
  int rowAtShell = 0;
  int columnAtShell = 0;
};

TEST_F(LaunchTest, ShowsTheSwitchesRunsTheCommandWaitsAndRestarts) {
  state.settings = allScreensUsed();
  // Answers the wait after the emulator. With an empty queue that wait throws ScriptExhausted.
  headless.queueKeys("x");
  EXPECT_EQ(launchEmulator(console, state), Screen::ProgramStart);

  // The message shows the name and switches but neither the command word nor the directory, so the
  // two texts share only this part.
  const std::string tail = "MELDAX.* -stereo 2  -volume 12 -video 2 -nocrc  -csw ";
  const std::string command = "nirk C:\\ROMS\\" + tail;
  // The first printLine finishes the row that printText began; the two empty ones leave two blank
  // rows above the emulator's output.
  EXPECT_EQ(console.calls(), (std::vector<RecordedCall>{
                                 {"clearScreen", ""},
                                 {"setTextColor", "7"},
                                 {"printText", "Iniciando Nirk com os parametros "},
                                 {"printLine", tail},
                                 {"printLine", ""},
                                 {"printLine", ""},
                                 {"runShell", command},
                                 {"waitForKey", ""},
                             }));
  // The wait after the emulator says that a key is awaited.
  EXPECT_EQ(headless.keyPromptsShown(), std::vector<KeyPrompt>{KeyPrompt::Continue});
  EXPECT_EQ(commands, (std::vector<std::string>{command}));
  EXPECT_EQ(state.settings.commandLine, command);
  // The settings are what the next launch repeats.
  EXPECT_EQ(state.settings.romName, "MELDAX.*");
}

TEST_F(LaunchTest, LongMessageWrapsAndPushesTheEmptyRowsDown) {
  state.settings = allScreensUsed();
  headless.queueKeys("x");
  launchEmulator(console, state);

  const std::string message =
      "Iniciando Nirk com os parametros MELDAX.* -stereo 2  -volume 12 -video 2 -nocrc  -csw ";
  // 33 characters of introduction plus 53 of name and switches. The rows checked below depend on
  // this length: 80 fill the first row and the remaining 6, " -csw ", go to the second.
  ASSERT_EQ(message.size(), 86u);
  const Raster& r = headless.raster();
  EXPECT_TRUE(cellsShow(r, 1, 1, message.substr(0, 80), 7));
  EXPECT_TRUE(cellsShow(r, 2, 1, " -csw ", 7));
  EXPECT_TRUE(cellsBlank(r, 2, 7));
  EXPECT_TRUE(cellsBlank(r, 3));
  EXPECT_TRUE(cellsBlank(r, 4));
  // The message takes rows 1 and 2 and the empty lines rows 3 and 4, so the command starts on row
  // 5.
  EXPECT_EQ(rowAtShell, 5);
  EXPECT_EQ(columnAtShell, 1);
}

TEST_F(LaunchTest, NothingSetGivesTheBareCommandWord) {
  headless.queueKeys("x");
  launchEmulator(console, state);
  EXPECT_EQ(commands, (std::vector<std::string>{"nirk "}));
  EXPECT_TRUE(cellsShow(headless.raster(), 1, 1, "Iniciando Nirk com os parametros ", 7));
  // The introduction alone fits on row 1, and with rows 2 and 3 left empty the command starts on
  // row 4.
  EXPECT_EQ(rowAtShell, 4);
}

TEST_F(LaunchTest, MessageIsNotQuotedWhereTheCommandIs) {
  state.settings.romPath = "C:\\MEUS JOGOS\\";
  state.settings.romName = "MELDAX.*";
  headless.queueKeys("x");
  launchEmulator(console, state);
  EXPECT_EQ(commands, (std::vector<std::string>{"nirk \"C:\\MEUS JOGOS\\MELDAX.*\""}));
  // Entry 3 is the printLine after the introduction. The quotes belong to the interpreter's syntax
  // and stay out of what the user reads.
  EXPECT_EQ(console.calls().at(3), (RecordedCall{"printLine", "MELDAX.*"}));
}

TEST_F(LaunchTest, WaitsForAKeyAfterTheEmulator) {
  // No key is queued, so the exception marks the point where the launch waits. The single command
  // recorded shows that the emulator had already been run by then.
  EXPECT_THROW(launchEmulator(console, state), ScriptExhausted);
  EXPECT_EQ(commands.size(), 1u);
  EXPECT_EQ(console.calls().back().name, "waitForKey");
}

// The real interpreter and a stand-in emulator found through PATH.
class LaunchRunTest : public ::testing::Test {
 protected:
  std::vector<std::string> argumentsReceived() const { return nirk.argumentsReceived(); }

  testing::TempFolder temp;
  std::filesystem::path dir = temp.path();
  testing::NirkStandIn nirk{dir};
};

TEST_F(LaunchRunTest, EmptySettingsRunTheEmulatorWithNoArguments) {
  HeadlessConsole console;
  ProgramState state{console};
  console.setGraphicsMode();
  // These keys arrive while the child runs, unlike those from queueKeys, which are there before
  // the launch.
  console.queueKeysDuringChild("abc");
  // The keys pressed while the emulator ran are gone: the wait needs a new one.
  EXPECT_THROW(launchEmulator(console, state), ScriptExhausted);
  // The record ends with "--", so finding it alone means the emulator was started and given
  // nothing.
  EXPECT_EQ(argumentsReceived(), (std::vector<std::string>{"--"}));
  EXPECT_TRUE(cellsShow(console.raster(), 4, 1, "nirk stand-in:", 7));
}

TEST_F(LaunchRunTest, RomInADirectoryWithABlankArrivesAsOneArgument) {
  HeadlessConsole console;
  ProgramState state{console};
  console.setGraphicsMode();
  // Neither the folder nor the ROM is created, because only the text of the argument is checked.
  state.settings.romPath = (dir / "meus jogos").string() + "/";
  state.settings.romName = "MELDAX.gb";
  state.settings.soundArgs = " -stereo 2 ";
  EXPECT_THROW(launchEmulator(console, state), ScriptExhausted);
  // The quoted path stays one argument despite its blank, while the unquoted " -stereo 2 " is
  // split into two and its outer blanks vanish.
  EXPECT_EQ(argumentsReceived(),
            (std::vector<std::string>{(dir / "meus jogos" / "MELDAX.gb").string(), "-stereo", "2",
                                      "--"}));
}

}  // namespace
}  // namespace vanto
