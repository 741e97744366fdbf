#pragma once
// Reads text back off the raster: a run of cells matches when every pixel equals
// what the font draws for the expected bytes in the expected colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/raster/raster.hpp"
#include "platform/text/cp850.hpp"

namespace vanto::testing {

// `utf8` starts at the 1-based cell (row, column) in `colour` on colour 0.
inline ::testing::AssertionResult cellsShow(const Raster& raster, int row, int column,
                                            const std::string& utf8, int colour) {
  const std::string text = cp850::fromUtf8(utf8);
  Raster expected;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cellColumn = column - 1 + static_cast<int>(i);
    expected.drawCell(row - 1, cellColumn, static_cast<std::uint8_t>(text[i]),
                      static_cast<std::uint8_t>(colour));
    for (int dy = 0; dy < Raster::kCellHeight; ++dy) {
      for (int dx = 0; dx < Raster::kCellWidth; ++dx) {
        const int x = cellColumn * Raster::kCellWidth + dx;
        const int y = (row - 1) * Raster::kCellHeight + dy;
        if (raster.pixel(x, y) != expected.pixel(x, y)) {
          return ::testing::AssertionFailure()
                 << "cell (" << row << ", " << cellColumn + 1 << ") is not '" << text[i]
                 << "' in colour " << colour << " (pixel " << x << "," << y << " is "
                 << int(raster.pixel(x, y)) << ")";
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The cells are blank (every pixel colour 0).
inline ::testing::AssertionResult cellsBlank(const Raster& raster, int row, int firstColumn,
                                             int lastColumn) {
  for (int y = (row - 1) * Raster::kCellHeight; y < row * Raster::kCellHeight; ++y) {
    for (int x = (firstColumn - 1) * Raster::kCellWidth; x < lastColumn * Raster::kCellWidth; ++x) {
      if (raster.pixel(x, y) != 0) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " of row " << row
                                             << " is " << int(raster.pixel(x, y));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vanto::testing
