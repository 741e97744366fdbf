// The four settings screens used one after the other as a user clicks and types,
// from the start of the program to the emulator's command line.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/screen_loop.hpp"
#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

constexpr int kLeft = 1;

// Types each answer only once its prompt shows, as a user does: keys typed ahead
// would go to the main menu, which reads and drops them.
class TypingConsole : public HeadlessConsole {
 public:
  void answerNextPrompt(std::string line) { answers_.push_back(std::move(line)); }

  std::string inputLine(const std::string& prompt, PromptForm form) override {
    if (!answers_.empty()) {
      typeLine(answers_.front());
      answers_.pop_front();
    }
    return HeadlessConsole::inputLine(prompt, form);
  }

 private:
  std::deque<std::string> answers_;
};

class AllScreens : public testing::CurrentDirFixture {
 protected:
  AllScreens() {
    console.setShellHandler([this](const std::string& command) {
      commands.push_back(command);
      // A key once the emulator has ended; the ROM listing needs none.
      if (command.starts_with("nirk ")) console.queueKeys("x");
    });
  }

  void click(int x, int y) { console.queuePointer({kLeft, x, y}); }

  TypingConsole console;
  ProgramState state{console};
  std::vector<std::string> commands;
};

TEST_F(AllScreens, EveryScreenUsedGivesTheWholeCommandLine) {
  writeFile("path.cfg", "\"C:\\ROMS\\\"\r\n");

  click(27, 23);  // menu: "Escolher rom"
  console.answerNextPrompt("MELDAX");

  click(170, 21);   // menu: "Configurar Som"
  click(291, 103);  // stereo "■INVERTIDO"
  click(195, 135);  // volume "■ALTERAR"
  console.answerNextPrompt("12");
  click(195, 167);  // "■CONTINUAR"

  click(333, 25);  // menu: "Configurar Video"
  click(51, 135);  // "360x144"
  click(51, 343);  // "CONCLUIDO"

  click(507, 22);   // menu: "Options/setup"
  click(467, 183);  // "Verificar CRC da rom": "■NAO"
  click(403, 199);  // "Modo de Captura BG": "■SIM"
  click(51, 343);   // "CONCLUIDO"

  click(267, 440);  // menu: "■EXECUTAR"
  EXPECT_THROW(runScreens(console, state), ScriptExhausted);

  const std::string expected =
      "nirk C:\\ROMS\\MELDAX.* -stereo 2  -volume 12 -video 2 -nocrc  -csw ";
  ASSERT_EQ(expected.size(), 66u);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0], "dir C:\\ROMS\\*.gb* /on /w |more");
  EXPECT_EQ(commands[1], expected);
  EXPECT_EQ(state.settings.commandLine, expected);
}

}  // namespace
}  // namespace vanto
