// The screen loop: start-up, the menu's transfers, the launch and its restart,
// and the program end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen_loop.hpp"
#include "platform/headless/headless_console.hpp"
#include "platform/text/cp850.hpp"
#include "support/call_recorder.hpp"

namespace vanto {
namespace {

using testing::CallRecorder;
using testing::RecordedCall;

constexpr int kLeft = 1;

class ProgramLoop : public ::testing::Test {
 protected:
  ProgramLoop() {
    headless.setShellHandler([this](const std::string& command) {
      commands.push_back(command);
      // The user presses a key once the emulator has ended.
      headless.queueKeys("x");
    });
  }

  // Runs the loop from the start until the script runs out.
  void run() { EXPECT_THROW(runScreens(console, state), ScriptExhausted); }

  HeadlessConsole headless;
  CallRecorder console{headless};
  ProgramState state{console};
  std::vector<std::string> commands;
};

TEST_F(ProgramLoop, LaunchRestartsWithTheSettingsKept) {
  state.settings.romPath = "C:\\ROMS\\";
  state.settings.romName = "MELDAX.*";
  state.settings.soundArgs = " -stereo 2 ";
  state.volumeSetting = "12";
  state.backgroundFile = "C:\\nirk.gif";
  state.settings.videoArgs = " -background C:\\nirk.gif";

  headless.queuePointer({kLeft, 267, 440}, 1);  // "■EXECUTAR"
  headless.queuePointer({0, 10, 300}, 1);       // the released button in the new menu
  headless.queuePointer({kLeft, 265, 436}, 1);  // and again
  headless.queuePointer({0, 10, 300}, 1);
  run();

  const std::string command = "nirk C:\\ROMS\\MELDAX.* -stereo 2  -background C:\\nirk.gif";
  EXPECT_EQ(commands, (std::vector<std::string>{command, command}));
  EXPECT_EQ(state.volumeSetting, "12");
  EXPECT_EQ(state.backgroundFile, "C:\\nirk.gif");
  EXPECT_EQ(state.settings.commandLine, command);
  // Start-up ran three times and initialised the pointer each time.
  EXPECT_EQ(headless.pointerResets(), 3);
  EXPECT_TRUE(headless.pointerVisible());
  // Each start-up and each menu entry enter the graphics mode.
  EXPECT_EQ(console.countCalls("setGraphicsMode"), 6u);
  EXPECT_EQ(console.countCalls("waitForKey"), 2u);
}

struct SettingsCase {
  const char* name;
  PointerReading click;
  const char* headerCapitals;
};

class ProgramLoopSettings : public ProgramLoop,
                            public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(ProgramLoopSettings, MenuItemOpensItsSettingsScreen) {
  headless.queuePointer(GetParam().click, 1);
  run();
  // The screen started with its own header, after the menu.
  const RecordedCall header{"printLine", cp850::fromUtf8(GetParam().headerCapitals)};
  const RecordedCall menu{"printLine", cp850::fromUtf8("■EXECUTAR")};
  const std::vector<RecordedCall>& calls = console.calls();
  std::size_t menuAt = 0;
  std::size_t headerAt = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] == menu) menuAt = i;
    if (calls[i] == header && headerAt == 0) headerAt = i;
  }
  EXPECT_GT(menuAt, 0u);
  EXPECT_GT(headerAt, menuAt);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ProgramLoopSettings,
    ::testing::Values(SettingsCase{"Rom", {kLeft, 27, 23}, "■ESCOLHER ROM"},
                      SettingsCase{"Sound", {kLeft, 170, 21}, "■CONFIGURAR SOM"},
                      SettingsCase{"Video", {kLeft, 333, 25}, "■CONFIGURAR VIDEO"},
                      SettingsCase{"Options", {kLeft, 507, 22}, "■OPTIONS/SETUP"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramLoop, CloseBoxEndsTheProgramWithStatusZero) {
  headless.queuePointer({0, 620, 7}, 2);  // the highlight first
  headless.queuePointer({kLeft, 620, 7}, 1);
  EXPECT_EQ(runScreens(console, state), 0);
  EXPECT_EQ(console.calls().back().name, "endProgram");
  EXPECT_TRUE(commands.empty());
}

TEST_F(ProgramLoop, ProgramEndedAnywhereGivesItsStatus) {
  // A close request of the window arrives as ProgramEnded from any call.
  class ClosingConsole : public CallRecorder {
   public:
    using CallRecorder::CallRecorder;
    std::string pollKey() override { throw ProgramEnded{0}; }
  };
  ClosingConsole closing{headless};
  ProgramState closingState{closing};
  headless.queuePointer({0, 0, 0}, 1);
  EXPECT_EQ(runScreens(closing, closingState), 0);
}

}  // namespace
}  // namespace vanto
