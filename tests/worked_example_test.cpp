// The whole program used as a user would: the ROM chosen, stereo inverted with
// volume 12, the 360x144 video mode, the ROM CRC check off and the background
// capture on, each set by clicks and typed lines on its own screen, then one
// click on "■EXECUTAR". The emulator gets the one command line those choices
// stand for, whatever the screens left in between.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/program_state.hpp"
#include "core/screen_loop.hpp"
#include "current_dir_fixture.hpp"
#include "platform/headless_console.hpp"

namespace vanto {
namespace {

constexpr int kLeft = 1;

// The main menu drops every key it finds waiting, so a user types an answer
// only once its prompt is on the screen: each prompt takes the next answer.
class AnsweringConsole : public HeadlessConsole {
 public:
  std::deque<std::string> answers;
  std::vector<std::string> prompts;

  std::string inputLine(const std::string& prompt, PromptForm form) override {
    prompts.push_back(prompt);
    if (!answers.empty()) {
      typeLine(answers.front());
      answers.pop_front();
    }
    return HeadlessConsole::inputLine(prompt, form);
  }
};

class WorkedExample : public testing::CurrentDirFixture {
 protected:
  WorkedExample() : state(console) {
    console.setShellHandler([this](const std::string& command) {
      commands.push_back(command);
      // The key that ends the wait after the emulator run.
      if (command.starts_with("nirk ")) console.queueKeys("x");
    });
  }

  // A click on a mark, then the button let go, so that the next screen does not
  // start with the button still held.
  void click(int x, int y) {
    console.queuePointer({kLeft, x, y});
    console.queuePointer({0, x, y});
  }

  AnsweringConsole console;
  ProgramState state;
  std::vector<std::string> commands;
};

TEST_F(WorkedExample, AllScreensUsedGiveTheCommandLineByteForByte) {
  writeFile("path.cfg", "\"C:\\ROMS\\\"\r\n");
  console.answers = {"MELDAX", "12"};

  click(27, 23);    // menu: "Escolher rom"; the name is typed at its prompt
  click(171, 23);   // menu: "Configurar Som"
  click(291, 102);  // stereo "■INVERTIDO"
  click(195, 134);  // "■ALTERAR", volume 12
  click(195, 168);  // "■CONTINUAR"
  click(331, 23);   // menu: "Configurar Video"
  click(51, 135);   // mode "360x144"
  click(51, 343);   // "■ CONCLUIDO"
  click(507, 23);   // menu: "Options/setup"
  click(467, 183);  // "Verificar CRC da rom": "■NAO"
  click(403, 199);  // "Modo de Captura BG": "■SIM"
  click(51, 343);   // "■ CONCLUIDO"
  click(267, 439);  // menu: "■EXECUTAR"
  // The restart's menu polls once more and finds the script at its end.
  EXPECT_THROW(runScreens(console, state), ScriptExhausted);

  const std::string expected =
      "nirk C:\\ROMS\\MELDAX.* -stereo 2  -volume 12 -video 2 -nocrc  -csw ";
  ASSERT_EQ(expected.size(), 66u);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0], "dir C:\\ROMS\\*.gb* /on /w |more");
  EXPECT_EQ(commands[1], expected);
  EXPECT_EQ(state.settings.commandLine, expected);
  EXPECT_TRUE(console.answers.empty()) << "a prompt did not open";
  EXPECT_EQ(console.prompts.size(), 2u) << "a prompt opened more than once";
}

}  // namespace
}  // namespace vanto
