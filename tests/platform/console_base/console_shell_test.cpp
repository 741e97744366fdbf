// runShell on the headless console with the real interpreter: a program's output
// lands on the screen at the cursor in the current colour, a missing program
// gives the interpreter's message, and keys pressed meanwhile do not count.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_console.hpp"
#include "platform/text/cp850.hpp"
#include "support/cell_reader.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

using testing::cellColour;
using testing::screenText;

const std::string kShellStandIn = VANTO_BINARY_DIR "/test-helpers/shell_stand_in";

class ConsoleShell : public ::testing::Test {
 protected:
  void SetUp() override { console.setGraphicsMode(); }
  std::string row(int r, int column, int length) const {
    return screenText(console.raster(), r, column, length);
  }

  HeadlessConsole console;
};

TEST_F(ConsoleShell, OutputLandsAtTheCursorInTheCurrentColour) {
  console.setTextColor(7);
  console.locate(8, 2);
  console.runShell(kShellStandIn + " --out one%0Atwo%0A");
  EXPECT_EQ(row(8, 2, 4), "one ");
  EXPECT_EQ(row(9, 1, 4), "two ");
  EXPECT_EQ(cellColour(console.raster(), 8, 2), 7);
  EXPECT_EQ(console.cursorRow(), 10);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleShell, OutputWrapsAndScrollsAtTheBottom) {
  console.locate(30, 1);
  console.runShell(kShellStandIn + " --out " + std::string(85, 'w') + "%0Aend");
  EXPECT_EQ(row(28, 1, 80), std::string(80, 'w'));
  EXPECT_EQ(row(29, 1, 6), "wwwww ");
  EXPECT_EQ(row(30, 1, 4), "end ");
}

// Output that scrolls many rows at once lands pixel for pixel where the same text
// lands when drawn and ended one line at a time, from any cursor.
TEST(ConsoleShellScroll, ManyRowsAtOnceDrawAsLineByLine) {
  auto lines = [](int count, int wideEvery) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      const int length = wideEvery > 0 && i % wideEvery == 0 ? 80 + i % 90 : 1 + i % 40;
      for (int k = 0; k < length; ++k) text += static_cast<char>('A' + (i + k) % 26);
      text += '\n';
    }
    return text;
  };
  struct Case {
    int row, column;
    std::string text;
  };
  const Case cases[] = {
      {1, 1, lines(5, 0)},                            // no scroll
      {1, 1, lines(30, 0)},                           // ends one row past the bottom
      {12, 7, lines(45, 0)},                          // scrolls part of what was there
      {30, 1, lines(70, 3)},                          // more than a screen, with wraps
      {25, 80, lines(40, 2) + std::string(83, 'z')},  // ends without a line end
      {30, 81, std::string(160, 'q')},                // wraps at once, then at the bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "from " << c.row << "," << c.column << ", " << c.text.size() << " bytes");
    HeadlessConsole console;
    console.setGraphicsMode();
    HeadlessConsole expected;
    expected.setGraphicsMode();
    for (HeadlessConsole* each : {&console, &expected}) {
      // A picture under the text, so the scroll must move it.
      each->locate(1, 1);
      for (int r = 0; r < Raster::kRows - 1; ++r) each->printLine(std::string(10 + r, '#'));
      each->locate(c.row, std::min(c.column, Raster::kColumns));
    }
    if (c.column > Raster::kColumns) {
      console.printText("!");
      expected.printText("!");
    }
    std::string encoded;
    for (char ch : c.text) encoded += ch == '\n' ? std::string("%0A") : std::string(1, ch);
    console.runShell(kShellStandIn + " --out " + encoded);
    std::size_t start = 0;
    for (std::size_t end; (end = c.text.find('\n', start)) != std::string::npos; start = end + 1) {
      expected.printLine(c.text.substr(start, end - start));
    }
    expected.printText(c.text.substr(start));

    EXPECT_EQ(console.cursorRow(), expected.cursorRow());
    EXPECT_EQ(console.cursorColumn(), expected.cursorColumn());
    const auto* got = console.raster().data();
    const auto* want = expected.raster().data();
    int differing = 0;
    for (int i = 0; i < Raster::kWidth * Raster::kHeight; ++i) differing += got[i] != want[i];
    EXPECT_EQ(differing, 0) << "pixels differ";
  }
}

TEST_F(ConsoleShell, AMissingProgramShowsTheMessageAndReturns) {
  console.locate(5, 1);
  console.runShell("vanto-no-such-program --x");
  EXPECT_EQ(row(5, 1, 35), cp850::fromUtf8("Comando ou nome de arquivo inválido"));
  EXPECT_EQ(row(6, 1, 41), "Procurado: vanto-no-such-program, no PATH");
}

TEST_F(ConsoleShell, KeysPressedWhileTheProgramRanAreDropped) {
  console.queueKeysDuringChild("zz");
  console.queueKeys("k");
  console.runShell(kShellStandIn + " --out hi");
  EXPECT_EQ(console.pollKey(), "k");
  EXPECT_EQ(console.pollKey(), "");
}

// The wait after a child says a key is awaited, over the picture the child left;
// any other wait says nothing.
TEST_F(ConsoleShell, TheKeyWaitRightAfterAChildAsksToContinue) {
  console.runShell(kShellStandIn + " --out hi");
  console.queueKeys("ab");
  console.waitForKey();
  EXPECT_EQ(console.keyPromptsShown(), std::vector<KeyPrompt>{KeyPrompt::Continue});
  EXPECT_EQ(console.keyPrompt(), std::nullopt) << "the prompt goes with the key";
  EXPECT_EQ(row(1, 1, 2), "hi") << "the prompt leaves the raster alone";

  console.waitForKey();
  EXPECT_EQ(console.keyPromptsShown().size(), 1u) << "only the first wait after the child";
}

// The rest of the program is driven by the pointer: a click answers the prompt
// after a child too, and is taken by it. Any other key wait takes keys only.
TEST_F(ConsoleShell, AClickAnswersThePromptAfterAChild) {
  console.runShell(kShellStandIn + " --out hi");
  console.queueClick();
  console.queueKeys("k");
  console.waitForKey();
  EXPECT_EQ(console.keyPromptsShown(), std::vector<KeyPrompt>{KeyPrompt::Continue});
  EXPECT_EQ(console.keyPrompt(), std::nullopt);
  EXPECT_EQ(console.pollKey(), "k") << "the key after the click is still there";

  console.queueClick();
  console.queueKeys("z");
  console.waitForKey();  // no child before it: passes over the click, takes the key
  EXPECT_EQ(console.keysLeft(), 0u);
}

TEST_F(ConsoleShell, ThePromptGoesEvenWhenTheWaitEndsTheProgram) {
  console.runShell(kShellStandIn + " --out hi");
  EXPECT_THROW(console.waitForKey(), ScriptExhausted);
  EXPECT_EQ(console.keyPromptsShown(), std::vector<KeyPrompt>{KeyPrompt::Continue});
  EXPECT_EQ(console.keyPrompt(), std::nullopt);
}

TEST_F(ConsoleShell, AScreenDrawnOrALineTypedAfterTheChildTakesNoPrompt) {
  struct Step {
    const char* what;
    void (*between)(HeadlessConsole&);
  };
  const Step steps[] = {
      {"clearScreen", [](HeadlessConsole& c) { c.clearScreen(); }},
      {"setGraphicsMode", [](HeadlessConsole& c) { c.setGraphicsMode(); }},
      {"inputLine",
       [](HeadlessConsole& c) {
         c.typeLine("x");
         c.inputLine("Nome", PromptForm::A);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    HeadlessConsole fresh;
    fresh.runShell(kShellStandIn + " --out hi");
    step.between(fresh);
    fresh.queueKeys("k");
    fresh.waitForKey();
    EXPECT_TRUE(fresh.keyPromptsShown().empty());
  }
}

TEST_F(ConsoleShell, AFatalErrorShowsItsReasonAndAsksForAKeyToQuit) {
  console.locate(28, 1);
  console.printText(std::string(200, 'x'));
  console.queueKeys("q");
  console.showFatalError("sem espaço em disco: path.cfg", 15.0);
  EXPECT_EQ(row(28, 1, 36), cp850::fromUtf8("vanto: sem espaço em disco: path.cfg"));
  EXPECT_EQ(cellColour(console.raster(), 28, 1), 12);
  EXPECT_EQ(row(28, 37, 44), std::string(44, ' ')) << "the rows under the message are blanked";
  EXPECT_EQ(row(29, 1, 80), std::string(80, ' '));
  EXPECT_EQ(console.keyPrompt(), KeyPrompt::Quit);
  EXPECT_EQ(keyPromptText(KeyPrompt::Quit), "Tecle algo para sair.");
  EXPECT_EQ(console.keysLeft(), 0u) << "a key ends the wait";
}

// A reason longer than a row breaks at a blank, never inside a word, and a
// longer one starts higher so that it still ends above the key prompt.
TEST_F(ConsoleShell, AFatalErrorBreaksItsReasonAtBlanks) {
  // The first row ends exactly with "path.cfg:", at column 80.
  const std::string folder = "/home/ana/" + std::string(30, 'j');
  console.queueKeys("q");
  console.showFatalError("não foi possível abrir " + folder + "/path.cfg: não é um arquivo comum",
                         15.0);
  EXPECT_EQ(row(28, 1, 80),
            cp850::fromUtf8("vanto: não foi possível abrir " + folder + "/path.cfg:"));
  EXPECT_EQ(row(29, 1, 80), cp850::fromUtf8("não é um arquivo comum") + std::string(58, ' '));

  HeadlessConsole longer;
  longer.queueKeys("q");
  std::string reason;
  for (int i = 0; i < 30; ++i) reason += "palavra" + std::to_string(i) + " ";
  longer.showFatalError(reason, 15.0);
  using testing::screenText;
  EXPECT_EQ(screenText(longer.raster(), 26, 1, 15), "vanto: palavra0");
  EXPECT_EQ(screenText(longer.raster(), 25, 1, 80), std::string(80, ' ')) << "four rows are enough";
  // Read back word by word, every word is whole.
  std::vector<std::string> words;
  for (int r = 26; r <= 29; ++r) {
    std::istringstream text(screenText(longer.raster(), r, 1, 80));
    for (std::string word; text >> word;) words.push_back(word);
  }
  ASSERT_EQ(words.size(), 31u);
  EXPECT_EQ(words.front(), "vanto:");
  for (int i = 0; i < 30; ++i) EXPECT_EQ(words[i + 1], "palavra" + std::to_string(i));
}

}  // namespace
}  // namespace vanto

namespace vanto {
namespace {

// A listing longer than the screen pages in place: each "-- Mais --" is wiped off
// its row once a key is pressed, and every name stays readable.
TEST(ConsolePager, WipesEachPromptAndKeepsEveryName) {
  namespace fs = std::filesystem;
  const testing::TempFolder temp;
  const fs::path& folder = temp.path();
  for (int i = 0; i < 60; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "ROM%02d.GB", i);
    std::ofstream(folder / name) << "x";
  }
  HeadlessConsole console;
  console.setGraphicsMode();
  console.locate(8, 1);
  console.queueKeys("  ");
  console.runShell("dir " + folder.string() + "/*.gb* /on |more");

  EXPECT_EQ(console.keysLeft(), 0u) << "two pages, two keys";
  for (int r = 1; r <= Raster::kRows; ++r) {
    EXPECT_NE(screenText(console.raster(), r, 1, 10), "-- Mais --") << "row " << r;
  }
  // The last page ends with the last names and the summary, one after another.
  int lastName = 0;
  for (int r = 1; r <= Raster::kRows; ++r) {
    if (screenText(console.raster(), r, 1, 8) == "ROM59.GB") lastName = r;
  }
  ASSERT_GT(lastName, 0);
  EXPECT_EQ(screenText(console.raster(), lastName - 1, 1, 8), "ROM58.GB");
}

}  // namespace
}  // namespace vanto
