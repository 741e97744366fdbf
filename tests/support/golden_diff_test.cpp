// The picture a golden mismatch leaves beside the actual one.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/raster/raster.hpp"
#include "support/golden.hpp"

namespace vanto::testing {
namespace {

std::vector<std::uint8_t> pixelsOf(const Raster& raster) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) pixels.push_back(raster.pixel(x, y));
  }
  return pixels;
}

TEST(GoldenDiff, MarksEveryDifferingPixelAndDimsTheRest) {
  Raster expected;
  expected.setPixel(10, 10, 14);  // yellow in both
  expected.setPixel(20, 10, 4);   // red, gone from the actual picture
  expected.setPixel(30, 10, 1);   // blue, turned green
  Raster actual;
  actual.setPixel(10, 10, 14);
  actual.setPixel(30, 10, 2);
  actual.setPixel(639, 479, 15);  // new in the actual picture

  const Raster diff = goldenDiff(actual, pixelsOf(expected));
  EXPECT_EQ(diff.pixel(10, 10), kDiffSameLit);
  EXPECT_EQ(diff.pixel(20, 10), kDiffDiffering);
  EXPECT_EQ(diff.pixel(30, 10), kDiffDiffering);
  EXPECT_EQ(diff.pixel(639, 479), kDiffDiffering);
  EXPECT_EQ(diff.pixel(0, 0), 0);

  long marked = 0;
  for (std::uint8_t pixel : pixelsOf(diff)) marked += pixel == kDiffDiffering ? 1 : 0;
  EXPECT_EQ(marked, 3);
}

TEST(GoldenDiff, APixelOutsideThePaletteCountsAsDiffering) {
  std::vector<std::uint8_t> expected(static_cast<std::size_t>(Raster::kWidth) * Raster::kHeight, 0);
  expected[5] = 255;  // how a PNG colour the palette lacks reads
  EXPECT_EQ(goldenDiff(Raster{}, expected).pixel(5, 0), kDiffDiffering);
}

}  // namespace
}  // namespace vanto::testing
