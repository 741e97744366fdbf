// The header every settings screen starts with: its look over whatever was there.

#include "core/settings_header.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_console.hpp"
#include "support/cell_reader.hpp"
#include "support/golden.hpp"

namespace vanto {
namespace {

using testing::cellsBlank;
using testing::cellsShow;

struct HeaderCase {
  const char* name;
  MenuItem item;
  int column;
  const char* capitals;
};

class SettingsHeader : public ::testing::TestWithParam<HeaderCase> {};

// The golden image holds the whole look; the cell reads name the parts a fault
// would most likely touch.
TEST_P(SettingsHeader, ClearsAndDrawsTheBoxTheMenuLineAndTheMarks) {
  const HeaderCase& c = GetParam();
  HeadlessConsole console;
  console.setGraphicsMode();
  console.setTextColor(12);
  console.locate(20, 1);
  console.printLine("left over from before");
  drawSettingsHeader(console, c.item);

  const Raster& r = console.raster();
  EXPECT_TRUE(cellsShow(r, 1, 1, "╔═[ Vanto! Versão 0.7B ]", 7));
  EXPECT_TRUE(cellsShow(r, 1, 80, "╗", 7)) << "no close box";
  EXPECT_TRUE(cellsShow(r, 2, c.column, c.capitals, 1));
  // The other items: a grey mark, then their label in the menu line's colour.
  struct Item {
    int column;
    const char* label;
  };
  for (const Item& other : {Item{4, "Escolher rom"}, Item{22, "Configurar Som"},
                            Item{42, "Configurar Video"}, Item{64, "Options/setup"}}) {
    if (other.column == c.column) continue;
    EXPECT_TRUE(cellsShow(r, 2, other.column, "■", 8)) << other.label;
    EXPECT_TRUE(cellsShow(r, 2, other.column + 1, other.label, 4));
  }
  EXPECT_TRUE(cellsBlank(r, 4));
  EXPECT_TRUE(cellsBlank(r, 20)) << "the screen is cleared first";
  EXPECT_EQ(console.cursorRow(), 3);
  testing::expectMatchesGolden(r, std::string("settings_header_") + c.name);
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
