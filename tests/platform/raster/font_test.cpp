// The generated font: our own glyphs, and Unifont's where the screens depend on
// their shape.

#include "platform/raster/font.hpp"

#include <gtest/gtest.h>

#include <bit>

namespace vanto {
namespace {

int setPixels(const Glyph& glyph) {
  int count = 0;
  for (const std::uint8_t row : glyph) count += std::popcount(row);
  return count;
}

// The clickable mark covers exactly the area a hit box takes for it.
TEST(Font, MarkIsASolidSquareOverColumnsOneToSixAndRowsFourToTen) {
  const Glyph& mark = kFont[0xFE];
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 8; ++column) {
      const bool on = mark[row] & (0x80 >> column);
      const bool inside = column >= 1 && column <= 6 && row >= 4 && row <= 10;
      EXPECT_EQ(on, inside) << "row " << row << ", column " << column;
    }
  }
}

TEST(Font, CodeZeroIsBlankAndTheSoftHyphenAShortDash) {
  EXPECT_EQ(setPixels(kFont[0]), 0);
  const Glyph& softHyphen = kFont[0xF0];
  int rows = 0;
  for (const std::uint8_t row : softHyphen) rows += row != 0;
  EXPECT_EQ(rows, 1);
  EXPECT_GT(setPixels(softHyphen), 0);
  EXPECT_LT(setPixels(softHyphen), setPixels(kFont['-']));
}

TEST(Font, EveryCodeButTheBlanksHasAGlyph) {
  for (int code = 1; code < 256; ++code) {
    if (code == ' ' || code == 0xFF) continue;
    EXPECT_GT(setPixels(kFont[code]), 0) << "code " << code;
  }
  EXPECT_EQ(setPixels(kFont[' ']), 0);
  EXPECT_EQ(setPixels(kFont[0xFF]), 0);
}

// The box frames are drawn with double lines, not single ones.
TEST(Font, BoxDrawingLinesAreDouble) {
  int fullRows = 0;
  for (const std::uint8_t row : kFont[0xCD]) fullRows += row == 0xFF;  // ═
  EXPECT_EQ(fullRows, 2);
  for (const std::uint8_t row : kFont[0xBA]) EXPECT_EQ(std::popcount(row), 2);  // ║
  for (const std::uint8_t row : kFont[0xB3]) EXPECT_EQ(std::popcount(row), 1);  // │
}

TEST(Font, DiamondIsCodeFour) {
  const Glyph& diamond = kFont[4];
  int widest = 0;
  int widestRow = 0;
  for (int row = 0; row < 16; ++row) {
    if (std::popcount(diamond[row]) > widest) widest = std::popcount(diamond[row]), widestRow = row;
  }
  EXPECT_GT(widest, 2);
  // Narrow at the top and bottom, widest in the middle.
  EXPECT_GT(widestRow, 4);
  EXPECT_LT(widestRow, 12);
  EXPECT_NE(kFont[4], kFont[3]);
}

}  // namespace
}  // namespace vanto
