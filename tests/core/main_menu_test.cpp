// The main menu through the headless console: its drawing, its hit boxes, the
// keys it drops and the close-box highlight.

#include "core/main_menu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/headless_console.hpp"
#include "platform/text/cp850.hpp"
#include "support/call_recorder.hpp"
#include "support/cell_reader.hpp"
#include "support/golden.hpp"

namespace vanto {
namespace {

using testing::CallRecorder;
using testing::cellsShow;
using testing::RecordedCall;

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kMiddle = 4;

std::string repeat(const char* utf8, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += cp850::fromUtf8(utf8);
  return s;
}

const std::string kMenuLine =
    cp850::fromUtf8(" Escolher rom      Configurar Som      Configurar Video      Options/setup");

class MainMenuTest : public ::testing::Test {
 protected:
  HeadlessConsole headless;
  CallRecorder console{headless};
  ProgramState state{console};

  // Runs the menu until it transfers or the pointer script runs out.
  std::optional<Screen> runMenu() {
    try {
      return mainMenu(console, state);
    } catch (const ScriptExhausted&) {
      return std::nullopt;
    }
  }
  void startMouse() { state.mouse(0); }
};

TEST_F(MainMenuTest, TextsAreTheScreensOwnBytes) {
  const std::string top = repeat("═", 1);
  EXPECT_EQ(top, "\xCD");
  EXPECT_EQ(cp850::fromUtf8("■"), "\xFE");
  EXPECT_EQ(kMenuLine.size(), 74u);
  // The four labels start at columns 5, 23, 43 and 65 when the line starts at 4.
  EXPECT_EQ(kMenuLine.substr(5 - 4, 8), "Escolher");
  EXPECT_EQ(kMenuLine.substr(23 - 4, 10), "Configurar");
  EXPECT_EQ(kMenuLine.substr(43 - 4, 10), "Configurar");
  EXPECT_EQ(kMenuLine.substr(65 - 4, 7), "Options");
}

TEST_F(MainMenuTest, EntryDrawsTheMenuInOrderThenPolls) {
  state.rightAccentColor = 3;
  startMouse();
  headless.queuePointer({0, 0, 0}, 1);
  EXPECT_FALSE(runMenu().has_value());
  EXPECT_EQ(state.rightAccentColor, 14);

  const std::vector<RecordedCall>& calls = console.calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "setGraphicsMode");
  EXPECT_EQ(calls[1].name, "clearScreen");

  // The title scene's own drawing comes between the clear and the menu; the whole
  // menu is the last thing drawn before the first poll.
  HeadlessConsole referenceConsole;
  CallRecorder reference{referenceConsole};
  drawMainMenu(reference);
  std::vector<RecordedCall> menu = reference.calls();
  menu.push_back({"pollKey", ""});
  ASSERT_GE(calls.size(), menu.size() + 2);
  EXPECT_EQ(std::vector(calls.end() - static_cast<std::ptrdiff_t>(menu.size()), calls.end()), menu);
  EXPECT_GT(console.countCalls("drawCircle"), 0u) << "the scene played first";
}

TEST(MainMenuDrawing, MatchesGolden) {
  HeadlessConsole console;
  console.setGraphicsMode();
  drawMainMenu(console);
  const Raster& r = console.raster();
  EXPECT_TRUE(cellsShow(r, 1, 1, "╔═[ Vanto! Versão 0.7B ]", 7));
  EXPECT_TRUE(cellsShow(r, 1, 77, "[♦]╗", 7));
  EXPECT_TRUE(cellsShow(r, 28, 34, "■EXECUTAR", 14));
  EXPECT_TRUE(cellsShow(r, 2, 5, "Escolher rom", 4));
  for (int column : {4, 22, 42, 64}) EXPECT_TRUE(cellsShow(r, 2, column, "■", 14)) << column;
  vanto::testing::expectMatchesGolden(r, "main_menu");
}

struct HitCase {
  std::string name;
  PointerReading reading;
  std::optional<Screen> destination;
};

std::vector<HitCase> hitCases() {
  struct Item {
    const char* name;
    int x1, x2, y1, y2;
    Screen destination;
  };
  const Item items[] = {
      {"Rom", 25, 30, 20, 26, Screen::RomScreen},
      {"Sound", 169, 174, 20, 26, Screen::SoundScreen},
      {"Video", 329, 334, 20, 26, Screen::VideoScreen},
      {"Options", 505, 510, 20, 26, Screen::OptionsScreen},
      {"Close", 617, 622, 4, 10, Screen::Farewell},
      {"Execute", 265, 270, 436, 442, Screen::Launch},
  };
  std::vector<HitCase> cases;
  auto add = [&](const Item& item, const char* what, int buttons, int x, int y,
                 std::optional<Screen> dest) {
    cases.push_back({std::string(item.name) + what, {buttons, x, y}, dest});
  };
  for (const Item& i : items) {
    add(i, "TopLeft", kLeft, i.x1, i.y1, i.destination);
    add(i, "BottomRight", kLeft, i.x2, i.y2, i.destination);
    add(i, "LeftOut", kLeft, i.x1 - 1, i.y1, std::nullopt);
    add(i, "RightOut", kLeft, i.x2 + 1, i.y2, std::nullopt);
    add(i, "AboveOut", kLeft, i.x1, i.y1 - 1, std::nullopt);
    add(i, "BelowOut", kLeft, i.x2, i.y2 + 1, std::nullopt);
    add(i, "RightButton", kRight, i.x1 + 2, i.y1 + 3, std::nullopt);
    add(i, "MiddleButton", kMiddle, i.x1 + 2, i.y1 + 3, std::nullopt);
    add(i, "LeftWithOthers", kLeft | kRight | kMiddle, i.x1 + 2, i.y1 + 3, i.destination);
  }
  return cases;
}

class MainMenuHit : public MainMenuTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(MainMenuHit, OnlyTheLeftButtonInsideAGlyphTransfers) {
  startMouse();
  headless.queuePointer(GetParam().reading, 1);
  EXPECT_EQ(runMenu(), GetParam().destination);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MainMenuHit, ::testing::ValuesIn(hitCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(MainMenuTest, ClicksOnTheWordsOutsideTheGlyphDoNothing) {
  startMouse();
  // "Escolher", "Configurar Som", "Configurar Video", "Options/setup" and the
  // word "EXECUTAR", each well inside its letters, and the dark rim of a mark's cell.
  const PointerReading clicks[] = {{kLeft, 60, 24},  {kLeft, 200, 24},  {kLeft, 380, 24},
                                   {kLeft, 540, 24}, {kLeft, 300, 440}, {kLeft, 24, 18},
                                   {kLeft, 31, 27},  {kLeft, 616, 3}};
  for (const PointerReading& click : clicks) headless.queuePointer(click, 1);
  EXPECT_FALSE(runMenu().has_value());
}

TEST_F(MainMenuTest, HeldButtonTriggersOnEnteringAndRepeats) {
  startMouse();
  headless.queuePointer({kLeft, 24, 20}, 3);  // held just left of the box
  headless.queuePointer({kLeft, 25, 20}, 10);
  EXPECT_EQ(runMenu(), Screen::RomScreen);
  EXPECT_EQ(headless.pointerReadingsLeft(), 9u);
  // Still held on the next entry: the same item again, on its first poll.
  EXPECT_EQ(runMenu(), Screen::RomScreen);
  EXPECT_EQ(headless.pointerReadingsLeft(), 8u);
}

TEST_F(MainMenuTest, EachPassTakesAndDropsOneKey) {
  startMouse();
  headless.queueKeys("\rexyz");
  headless.queuePointer({0, 100, 100}, 2);
  headless.queuePointer({kLeft, 267, 440}, 1);
  EXPECT_EQ(runMenu(), Screen::Launch);
  EXPECT_EQ(console.countCalls("pollKey"), 3u);
  // Three passes took three keys, one each; the rest still wait.
  EXPECT_EQ(headless.keysLeft(), 2u);
  // Nothing was drawn after the menu: the keys have no effect.
  const std::vector<RecordedCall>& calls = console.calls();
  const auto lastDrawing = std::find_if(
      calls.rbegin(), calls.rend(), [](const RecordedCall& c) { return c.name == "printLine"; });
  ASSERT_NE(lastDrawing, calls.rend());
  EXPECT_EQ(*lastDrawing, (RecordedCall{"printLine", cp850::fromUtf8("■EXECUTAR")}));
}

TEST_F(MainMenuTest, CloseBoxHighlightStaysUntilTheMenuIsDrawnAgain) {
  startMouse();
  headless.queuePointer({0, 300, 300}, 1);
  headless.queuePointer({0, 620, 7}, 2);       // over the close box, no button
  headless.queuePointer({kRight, 617, 4}, 1);  // any button
  headless.queuePointer({0, 300, 300}, 2);     // away again
  EXPECT_FALSE(runMenu().has_value());

  // Each poll over the box draws the highlight again: the order is what the user sees.
  const std::vector<RecordedCall> highlight = {
      {"setTextColor", "6"}, {"locate", "1,78"}, {"printLine", "X"}, {"setTextColor", "7"}};
  std::vector<RecordedCall> afterMenu;
  bool polling = false;
  for (const RecordedCall& call : console.calls()) {
    if (call.name == "pollKey") polling = true;
    if (polling && call.name != "pollKey") afterMenu.push_back(call);
  }
  std::vector<RecordedCall> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), highlight.begin(), highlight.end());
  EXPECT_EQ(afterMenu, expected);
  EXPECT_TRUE(cellsShow(headless.raster(), 1, 78, "X", 6));
  EXPECT_TRUE(cellsShow(headless.raster(), 1, 79, "]", 7));

  // The next entry of the menu brings the diamond back.
  headless.queuePointer({0, 300, 300}, 1);
  EXPECT_FALSE(runMenu().has_value());
  EXPECT_TRUE(cellsShow(headless.raster(), 1, 78, "♦", 7));
}

TEST_F(MainMenuTest, HeldLeftButtonInTheCloseBoxLeavesBeforeAnyHighlight) {
  startMouse();
  headless.queuePointer({kLeft, 620, 7}, 1);
  EXPECT_EQ(runMenu(), Screen::Farewell);
  const std::vector<RecordedCall>& calls = console.calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), RecordedCall{"printLine", "X"}), 0);
}

TEST(ProgramStart, EntersGraphicsModeAndShowsThePointer) {
  HeadlessConsole headless;
  CallRecorder console{headless};
  ProgramState state{console};
  EXPECT_EQ(programStart(console, state), Screen::MainMenu);
  EXPECT_EQ(console.callNames(), (std::vector<std::string>{"setGraphicsMode"}));
  EXPECT_EQ(headless.pointerResets(), 1);
  EXPECT_TRUE(headless.pointerVisible());
}

}  // namespace
}  // namespace vanto
