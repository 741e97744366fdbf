// Paint: 4-connected fill up to the border colour, its no-op cases, and a
// comparison with a plain breadth-first fill on noisy pictures.

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/raster/raster.hpp"

namespace vanto {
namespace {

// The obvious fill, one pixel at a time, to compare the raster's against.
void referenceFill(std::vector<std::uint8_t>& pixels, int x, int y, std::uint8_t colour,
                   std::uint8_t border) {
  constexpr int w = Raster::kWidth;
  constexpr int h = Raster::kHeight;
  // Bounds are tested before the index is formed, so a start off the picture is turned away
  // without reading the vector. A start on a border pixel also leaves the picture as it was.
  if (x < 0 || x >= w || y < 0 || y >= h || pixels[y * w + x] == border) return;
  // Visited pixels are recorded apart from their colours because the paint colour may already be
  // in the picture. Judging by colour alone would take such pixels for finished ones.
  std::vector<bool> seen(pixels.size(), false);
  std::deque<std::pair<int, int>> queue{{x, y}};
  seen[y * w + x] = true;
  while (!queue.empty()) {
    const auto [px, py] = queue.front();
    queue.pop_front();
    pixels[py * w + px] = colour;
    const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
    for (const auto& [nx, ny] : next) {
      if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
      const int i = ny * w + nx;
      if (seen[i] || pixels[i] == border) continue;
      // Marked when queued, not when taken out, so two neighbours cannot queue the same pixel: (1,
      // 1) is next to both (1, 0) and (0, 1).
      seen[i] = true;
      queue.push_back({nx, ny});
    }
  }
}

std::vector<std::uint8_t> copyOf(const Raster& raster) {
  return {raster.data(), raster.data() + Raster::kWidth * Raster::kHeight};
}

void expectSamePixels(const Raster& raster, const std::vector<std::uint8_t>& expected) {
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      // The first difference ends this function, which spares the log up to 307200 failures. It
      // does not end the calling test.
      ASSERT_EQ(raster.pixel(x, y), expected[y * Raster::kWidth + x])
          << "at (" << x << ", " << y << ")";
    }
  }
}

// No pixel has the border colour, so the raster's edges alone must stop the fill. In the first
// paint the colour equals the border, and fresh paint must not be taken for a wall.
TEST(Paint, FillsTheWholeBlankScreen) {
  Raster raster;
  raster.paint(320, 240, 4, 4);
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) ASSERT_EQ(raster.pixel(x, y), 4);
  }
  Raster corner;
  corner.paint(639, 479, 9, 15);
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) ASSERT_EQ(corner.pixel(x, y), 9);
  }
}

struct NoOpCase {
  std::string name;
  int x;
  int y;
};

class PaintNoOp : public ::testing::TestWithParam<NoOpCase> {};

// Paint and border are both 12 while the pixels round the start are 0, so a fill that wrongly
// began would show up as new 12s.
TEST_P(PaintNoOp, ChangesNothing) {
  Raster raster;
  raster.box(100, 100, 200, 200, 12);
  raster.setPixel(150, 150, 12);  // a border-coloured start pixel inside the box
  const auto before = copyOf(raster);
  raster.paint(GetParam().x, GetParam().y, 12, 12);
  expectSamePixels(raster, before);
}

// 640 and 480 are the first coordinates past the edges. Without a bounds check, (-1, 150) would
// land on x = 639 of row 149 in a row-by-row array.
INSTANTIATE_TEST_SUITE_P(Cases, PaintNoOp,
                         ::testing::Values(NoOpCase{"StartOnTheBorder", 100, 150},
                                           NoOpCase{"StartPixelHasTheBorderColour", 150, 150},
                                           NoOpCase{"OffLeft", -1, 150},
                                           NoOpCase{"OffTop", 150, -1},
                                           NoOpCase{"OffRight", 640, 150},
                                           NoOpCase{"OffBottom", 150, 480}),
                         [](const auto& info) { return info.param.name; });

TEST(Paint, DoesNotSpreadDiagonally) {
  Raster raster;
  // It ends in the bottom row, so the fill cannot go round it. The one way across would be a
  // diagonal step, such as from (1, 0) to (0, 1) between (0, 0) and (1, 1).
  raster.line(0, 0, 479, 479, 15);      // a diagonal wall with only corner contacts
  raster.paint(600, 10, 3, 15);         // right of the wall
  EXPECT_EQ(raster.pixel(10, 400), 0);  // left of the wall
  EXPECT_EQ(raster.pixel(1, 0), 3);
  EXPECT_EQ(raster.pixel(0, 1), 0);
}

TEST(Paint, CrossesPixelsThatAlreadyHaveThePaintColour) {
  Raster raster;
  raster.box(10, 10, 100, 100, 15);
  // Rows 11 to 99 are the box's full inner height, so x = 80 can be reached from x = 20 only
  // through this wall. A fill that stopped at its own colour would leave (80, 50) at 0.
  raster.line(50, 11, 50, 99, 2);  // a wall in the paint colour, not the border
  raster.paint(20, 50, 2, 15);
  EXPECT_EQ(raster.pixel(80, 50), 2);
  EXPECT_EQ(raster.pixel(5, 5), 0);
  EXPECT_EQ(raster.pixel(10, 50), 15);
}

TEST(Paint, ReachesEveryBranchOfAComb) {
  // Teeth hanging down and standing up make the fill turn back along rows it has
  // already done.
  Raster raster;
  raster.box(0, 0, 639, 479, 15);
  // Teeth at x = 20, 40 and so on leave a gap below y = 400, those at 30, 50 and so on a gap above
  // y = 80. From x = 15 the way right therefore goes down and up in turn.
  for (int x = 20; x < 620; x += 20) {
    raster.line(x, 1, x, 400, 15);
    raster.line(x + 10, 80, x + 10, 478, 15);
  }
  auto expected = copyOf(raster);
  referenceFill(expected, 15, 200, 6, 15);
  raster.paint(15, 200, 6, 15);
  expectSamePixels(raster, expected);
}

struct NoiseCase {
  std::string name;
  std::uint32_t seed;
  int density;  // border pixels per thousand
  std::uint8_t colour;
  std::uint8_t border;
};

class PaintOnNoise : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(PaintOnNoise, MatchesABreadthFirstFill) {
  const NoiseCase& c = GetParam();
  std::mt19937 random(c.seed);
  std::uniform_int_distribution<int> perMille(0, 999);
  std::uniform_int_distribution<int> otherColour(0, 15);
  Raster raster;
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      std::uint8_t pixel = static_cast<std::uint8_t>(otherColour(random));
      // Chance border pixels are turned to 0, so that the density alone decides how many walls
      // there are.
      if (pixel == c.border) pixel = 0;
      if (perMille(random) < c.density) pixel = c.border;
      raster.setPixel(x, y, pixel);
    }
  }
  // The paints follow one another on the same raster, so later ones meet earlier paint, and the
  // expected picture is copied afresh before each. A start that the noise made a border pixel must
  // change nothing in either fill.
  for (const auto& [x, y] : {std::pair{320, 240}, std::pair{0, 0}, std::pair{639, 479}}) {
    SCOPED_TRACE("paint at " + std::to_string(x) + ", " + std::to_string(y));
    auto expected = copyOf(raster);
    referenceFill(expected, x, y, c.colour, c.border);
    raster.paint(x, y, c.colour, c.border);
    expectSamePixels(raster, expected);
  }
}

// Where colour and border are the same, the first paint becomes a wall for the next two.
// DenseOtherBorder paints in 0, which the noise already contains.
INSTANTIATE_TEST_SUITE_P(Pictures, PaintOnNoise,
                         ::testing::Values(NoiseCase{"SparseSameColour", 1, 200, 5, 5},
                                           NoiseCase{"DenseSameColour", 2, 400, 5, 5},
                                           NoiseCase{"SparseOtherBorder", 3, 200, 5, 14},
                                           NoiseCase{"DenseOtherBorder", 4, 420, 0, 15},
                                           NoiseCase{"NearlyOpen", 5, 30, 9, 1}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vanto
