// The header every settings screen starts with: its calls in order and its look.

#include "core/settings_header.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_console.hpp"
#include "platform/text/cp850.hpp"
#include "support/golden.hpp"

namespace vanto {
namespace {

using testing::CallLogConsole;
using testing::cellShows;
using testing::rowShows;

// Draws the settings header for each menu item on a headless console and checks it twice: as an
// exact list of console calls, and as cells and a golden picture of the raster. The logging
// console wraps the headless one, so one drawing feeds both checks. Expected texts are built in
// CP850, one byte per cell, which makes string lengths equal screen widths.
std::string repeat(const char* utf8, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += cp850::fromUtf8(utf8);
  return s;
}

struct HeaderCase {
  const char* name;
  MenuItem item;
  int column;
  const char* capitals;
};

class SettingsHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(SettingsHeader, DrawsTheBoxTheMenuLineAndTheMarks) {
  const HeaderCase& c = GetParam();
  HeadlessConsole headless;
  CallLogConsole console{headless};
  // The odd colour and the leftover line make the screen dirty first, so a header that did not
  // clear it or set its own colour would fail.
  headless.setGraphicsMode();
  headless.setTextColor(12);
  headless.printLine("left over from before");
  drawSettingsHeader(console, c.item);

  const std::string top =
      cp850::fromUtf8("╔═[ Vanto! Versão 0.7B ]") + repeat("═", 55) + cp850::fromUtf8("╗");
  // 24 characters of title, 55 bars and the corner fill the row: 24 + 55 + 1 = 80.
  ASSERT_EQ(top.size(), 80u);
  const std::string middle = cp850::fromUtf8("║") + std::string(78, ' ') + cp850::fromUtf8("║");
  const std::string bottom = cp850::fromUtf8("╚") + repeat("═", 78) + cp850::fromUtf8("╝");
  std::vector<std::string> expected = {
      "clearScreen",
      "setTextColor 7",
      "locate 1,1",
      "printLine " + top,
      "printLine " + middle,
      "printLine " + bottom,
      "locate 2,4",
      "setTextColor 4",
      "printLine " +
          cp850::fromUtf8(
              " Escolher rom      Configurar Som      Configurar Video      Options/setup"),
  };
  // The marks come in column order. The current item is printed in capitals in colour 1, and the
  // other three get a bare "■" (0xFE) in colour 8 over the plain menu line.
  for (int column : {4, 22, 42, 64}) {
    expected.push_back("locate 2," + std::to_string(column));
    if (column == c.column) {
      expected.push_back("setTextColor 1");
      expected.push_back("printLine " + cp850::fromUtf8(c.capitals));
    } else {
      expected.push_back("setTextColor 8");
      expected.push_back("printLine \xFE");
    }
  }
  EXPECT_EQ(console.log, expected);

  const Raster& r = headless.raster();
  EXPECT_TRUE(rowShows(r, 2, c.column, cp850::fromUtf8(c.capitals), 1));
  EXPECT_TRUE(cellShows(r, 1, 80, 0xBB, 7));  // "╗": no close box
  EXPECT_TRUE(testing::rowIsBlank(r, 4));
  vanto::testing::expectMatchesGolden(r, std::string("settings_header_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Items, SettingsHeader,
    ::testing::Values(HeaderCase{"rom", MenuItem::Rom, 4, "■ESCOLHER ROM"},
                      HeaderCase{"sound", MenuItem::Sound, 22, "■CONFIGURAR SOM"},
                      HeaderCase{"video", MenuItem::Video, 42, "■CONFIGURAR VIDEO"},
                      HeaderCase{"options", MenuItem::Options, 64, "■OPTIONS/SETUP"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vanto
