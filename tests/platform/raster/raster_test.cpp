// The raster's pixels, blocks, text cells and scrolling, and golden pictures of it.

#include "platform/raster/raster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/raster/font.hpp"
#include "platform/text/cp850.hpp"
#include "support/golden.hpp"

namespace vanto {
namespace {

TEST(Raster, StartsBlackAndClipsSinglePixels) {
  Raster raster;
  EXPECT_EQ(raster.pixel(0, 0), 0);
  raster.setPixel(639, 479, 15);
  EXPECT_EQ(raster.pixel(639, 479), 15);
  // Each pair is one step past a different edge: the write is dropped and the read gives 0.
  for (const auto& [x, y] :
       {std::pair{-1, 0}, std::pair{640, 0}, std::pair{0, -1}, std::pair{0, 480}}) {
    raster.setPixel(x, y, 7);
    EXPECT_EQ(raster.pixel(x, y), 0);
  }
  raster.clear(1);
  EXPECT_EQ(raster.pixel(639, 479), 1);
  EXPECT_EQ(raster.pixel(0, 0), 1);
}

TEST(Raster, PaletteIsTheStandardSixteenColours) {
  EXPECT_EQ(kPalette[0], 0x000000u);
  EXPECT_EQ(kPalette[4], 0xAA0000u);
  // Colour 6 breaks the pattern of the others: its green is 0x55 and not 0xAA, which makes it
  // brown instead of dark yellow.
  EXPECT_EQ(kPalette[6], 0xAA5500u);
  EXPECT_EQ(kPalette[8], 0x555555u);
  EXPECT_EQ(kPalette[12], 0xFF5555u);
  EXPECT_EQ(kPalette[14], 0xFFFF55u);
  EXPECT_EQ(kPalette[15], 0xFFFFFFu);
}

// ---------------------------------------------------------------- blocks

class Blocks : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int y = 0; y < Raster::kHeight; ++y) {
      // A step right changes the colour by 3 and a step down by 5, modulo 16, so a block shifted
      // by one pixel in either direction does not match.
      for (int x = 0; x < Raster::kWidth; ++x) raster.setPixel(x, y, (x * 3 + y * 5) % 16);
    }
  }
  Raster raster;
};

TEST_F(Blocks, GetTakesTheRectangleWithBothCornersInAnyOrder) {
  BlockBuffer a;
  raster.getBlock(10, 20, 35, 45, a);
  BlockBuffer b;
  raster.getBlock(35, 45, 10, 20, b);
  // Both corners belong to the block: 35 - 10 + 1 = 26.
  EXPECT_EQ(a.width, 26);
  EXPECT_EQ(a.height, 26);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(a.pixels[0], raster.pixel(10, 20));
  // Pixels are stored row by row with no padding, so the last is at 25 * 26 + 25 = 675.
  EXPECT_EQ(a.pixels[25 * 26 + 25], raster.pixel(35, 45));
}

TEST_F(Blocks, PutOneLowerMovesThePictureDownAndDoublesItsTopRow) {
  BlockBuffer block;
  raster.getBlock(100, 100, 125, 125, block);
  Raster before = raster;
  raster.putBlock(100, 101, block, 3);
  for (int y = 100; y <= 126; ++y) {
    for (int x = 100; x <= 125; ++x) {
      // Row 100 is not covered by the block put at 101 and keeps its pixels, while row 101
      // receives the old row 100. From there down to row 126 each row shows the one that was above
      // it.
      const int sourceRow = y == 100 ? 100 : y - 1;
      ASSERT_EQ(raster.pixel(x, y), before.pixel(x, sourceRow)) << x << "," << y;
    }
  }
  // The nearest column to the right of the block and the nearest row below it must stay untouched.
  EXPECT_EQ(raster.pixel(126, 110), before.pixel(126, 110));
  EXPECT_EQ(raster.pixel(110, 127), before.pixel(110, 127));
}

TEST_F(Blocks, OffTheRasterReadsBlackAndPutsOnlyWhatIsOnIt) {
  BlockBuffer block;
  raster.getBlock(-5, -5, 4, 4, block);
  EXPECT_EQ(block.pixels[0], 0);
  // The block covers -5 to 4 in both directions, 10 pixels a side, so the raster's (0, 0) is at
  // column 5 of row 5.
  EXPECT_EQ(block.pixels[5 * 10 + 5], raster.pixel(0, 0));

  Raster target;
  target.putBlock(-5, -5, block, 3);
  // Hangs over the bottom right corner: 5 columns and 5 rows fit, and the block's (4, 4) falls on
  // the last pixel.
  target.putBlock(635, 475, block, 3);
  EXPECT_EQ(target.pixel(0, 0), raster.pixel(0, 0));
  EXPECT_EQ(target.pixel(4, 4), raster.pixel(4, 4));
  EXPECT_EQ(target.pixel(639, 479), block.pixels[4 * 10 + 4]);
  target.putBlock(-100, 10, block, 3);
  target.putBlock(10, 1000, block, 3);
  EXPECT_EQ(target.pixel(5, 10), 0);
}

// ---------------------------------------------------------------- text cells

TEST(Cells, DrawTheGlyphInTheForegroundOnBlack) {
  Raster raster;
  // A background other than black shows that the glyph's unset bits are drawn as 0 and not left as
  // they were.
  raster.clear(9);
  raster.drawCell(2, 3, 'A', 14);
  const Glyph& glyph = kFont['A'];
  for (int line = 0; line < 16; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      // The highest bit is the leftmost pixel. Cells are 8 by 16, so row 2, column 3 starts at x =
      // 24, y = 32.
      const bool on = glyph[line] & (0x80 >> bit);
      EXPECT_EQ(raster.pixel(24 + bit, 32 + line), on ? 14 : 0);
    }
  }
  EXPECT_EQ(raster.pixel(23, 32), 9);
  EXPECT_EQ(raster.pixel(32, 32), 9);
  EXPECT_EQ(raster.pixel(24, 31), 9);
  EXPECT_EQ(raster.pixel(24, 48), 9);
}

TEST(Cells, ColourZeroErasesTheCell) {
  Raster raster;
  raster.clear(15);
  // The last cell of the grid, x from 632 and y from 464. Colour 0 has to be drawn like the
  // others, not treated as nothing to draw.
  raster.drawCell(29, 79, 0xDB, 0);  // the full block, in black
  for (int y = 464; y < 480; ++y) {
    for (int x = 632; x < 640; ++x) EXPECT_EQ(raster.pixel(x, y), 0);
  }
}

TEST(Cells, OutsideTheGridDrawNothing) {
  Raster raster;
  raster.clear(3);
  // The grid has 480 / 16 = 30 rows and 640 / 8 = 80 columns, so these are the first positions
  // outside it on each side.
  for (const auto& [row, column] :
       {std::pair{-1, 0}, std::pair{30, 0}, std::pair{0, -1}, std::pair{0, 80}}) {
    raster.drawCell(row, column, 0xDB, 15);
  }
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) ASSERT_EQ(raster.pixel(x, y), 3);
  }
}

TEST(Scroll, MovesEverythingUpOneTextRowAndBlanksTheBottom) {
  Raster raster;
  for (int y = 0; y < Raster::kHeight; ++y) {
    // The colours run from 1 to 15, so a 0 after the scroll can only be a blanked pixel.
    for (int x = 0; x < Raster::kWidth; ++x) raster.setPixel(x, y, 1 + (x + y) % 15);
  }
  Raster before = raster;
  raster.scrollTextRow();
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      ASSERT_EQ(raster.pixel(x, y), y < 464 ? before.pixel(x, y + 16) : 0) << x << "," << y;
    }
  }
}

TEST(Scroll, SeveralRowsAtOnceMatchOneRowAtATime) {
  // 29 leaves a single text row of the picture, 30 clears it, and 31 and 2000 ask for more rows
  // than there are, which must give the same blank raster. 0 changes nothing.
  for (int count : {0, 1, 2, 17, 29, 30, 31, 2000}) {
    Raster once;
    for (int y = 0; y < Raster::kHeight; ++y) {
      for (int x = 0; x < Raster::kWidth; ++x) once.setPixel(x, y, 1 + (x * 3 + y) % 15);
    }
    Raster stepwise = once;
    once.scrollTextRows(count);
    for (int i = 0; i < count; ++i) stepwise.scrollTextRow();
    EXPECT_TRUE(
        std::equal(once.data(), once.data() + Raster::kWidth * Raster::kHeight, stepwise.data()))
        << count << " rows";
  }
}

// ---------------------------------------------------------------- golden pictures

TEST(RasterGolden, Shapes) {
  Raster raster;
  // Circles and ellipses of the title scene's sizes and a few larger ones.
  for (int r = 1; r <= 6; ++r) raster.ellipse(20 + r * r * 4, 30, static_cast<float>(r), 1, 15, {});
  raster.ellipse(80, 100, 40.0f, 1.0f, 14, std::nullopt);
  raster.ellipse(200, 100, 40.0f, 0.6f, 11, std::nullopt);
  raster.ellipse(320, 100, 30.0f, 1.5f, 10, std::nullopt);
  // At aspect 0.6 the radii 12 and 11 give heights of 7.2 and 6.6, which both round to 7, so these
  // two outlines meet at top and bottom.
  raster.ellipse(440, 100, 12.0f, 0.6f, 13, std::nullopt);
  raster.ellipse(440, 100, 11.0f, 0.6f, 13, std::nullopt);
  raster.ellipse(440, 100, 10.0f, 0.6f, 12, std::nullopt);
  // A painted half disc and a painted disc.
  raster.ellipse(540, 100, 20.0f, 1.0f, 12, ArcAngles{4.71f, 1.57f});
  // Closes the arc, so it must come before the paint, which would otherwise run out through the
  // open side.
  raster.line(540, 80, 540, 120, 12);
  raster.paint(550, 100, 12, 12);
  raster.ellipse(600, 100, 15.0f, 1.0f, 9, std::nullopt);
  raster.paint(600, 100, 9, 9);
  // Arcs in each quadrant and across angle 0.
  constexpr float kQuarter = std::numbers::pi_v<float> / 2;
  for (int q = 0; q < 4; ++q) {
    raster.ellipse(60 + q * 70, 220, 25.0f, 1.0f, static_cast<std::uint8_t>(2 + q),
                   ArcAngles{q * kQuarter, (q + 1) * kQuarter});
  }
  // Runs from 5.5 through angle 0 to 0.8, about 1.58 radians.
  raster.ellipse(360, 220, 25.0f, 1.0f, 6, ArcAngles{5.5f, 0.8f});
  // Boxes, one filled through a different border, and a fan of lines.
  raster.box(420, 190, 520, 250, 15);
  raster.box(430, 200, 510, 240, 4);
  raster.paint(470, 220, 1, 4);
  for (int i = 0; i <= 16; ++i) {
    // The fan starts at (620, 470), stands upright at (320, 290) for i = 8 and ends at (20, 470).
    // The colours go from 1 to 15 and begin again at i = 15.
    raster.line(320, 470, 320 + static_cast<int>(std::lround(300 * std::cos(i * 3.14159 / 16))),
                470 - static_cast<int>(std::lround(180 * std::sin(i * 3.14159 / 16))),
                static_cast<std::uint8_t>(1 + i % 15));
  }
  testing::expectMatchesGolden(raster, "raster_shapes");
}

TEST(RasterGolden, AllGlyphs) {
  Raster raster;
  for (int code = 0; code < 256; ++code) {
    // 32 codes to a line with a free cell between neighbours: 'A', code 65, goes to row 6, column
    // 10. The last code is at row 16, column 70, inside the grid.
    const int row = 2 + (code / 32) * 2;
    const int column = 8 + (code % 32) * 2;
    raster.drawCell(row, column, static_cast<std::uint8_t>(code), code % 2 ? 15 : 11);
  }
  // After the conversion each character is one byte, so i also counts columns.
  const std::string sample = cp850::fromUtf8("Versão É á ç ■■ ╔══╗ ║ ╚══╝ ♦ ☺ ° ½");
  for (std::size_t i = 0; i < sample.size(); ++i) {
    // The cast matters where char is signed, since bytes above 127 would otherwise be negative
    // codes.
    raster.drawCell(22, 8 + static_cast<int>(i), static_cast<std::uint8_t>(sample[i]), 14);
  }
  testing::expectMatchesGolden(raster, "raster_glyphs");
}

TEST(RasterGolden, ClippedAtEveryEdge) {
  Raster raster;
  raster.ellipse(0, 0, 100.0f, 1.0f, 14, std::nullopt);
  raster.ellipse(639, 479, 100.0f, 0.6f, 10, std::nullopt);
  raster.ellipse(639, 0, 60.0f, 1.5f, 12, std::nullopt);
  raster.ellipse(0, 479, 80.0f, 1.0f, 11, ArcAngles{5.0f, 2.0f});
  raster.line(-200, 240, 840, 200, 15);
  raster.line(320, -300, 300, 900, 9);
  raster.box(-20, 150, 60, 330, 13);
  raster.box(580, 150, 700, 330, 13);
  raster.ellipse(0, 240, 50.0f, 1.0f, 6, std::nullopt);
  // The half disc is open at x = 0, where the raster's edge must hold the paint. The line in
  // colour 15 that crosses it is no border and is painted over inside, so this paint has to come
  // after the line.
  raster.paint(5, 240, 6, 6);
  testing::expectMatchesGolden(raster, "raster_clipping");
}

}  // namespace
}  // namespace vanto
