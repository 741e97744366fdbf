#pragma once
// The one way tests read the screen back: text cells compared pixel by pixel with
// what the font draws, so a test checks what the user sees rather than which
// calls drew it.

#include <gtest/gtest.h>

#include <string>

#include "platform/raster/raster.hpp"

namespace vanto::testing {

// `utf8` starts at the 1-based cell (row, column), each cell showing exactly its
// glyph in `colour` on colour 0 (a blank shows nothing in any colour).
::testing::AssertionResult cellsShow(const Raster& raster, int row, int column,
                                     const std::string& utf8, int colour);

// Cells firstColumn to lastColumn of `row` are blank: every pixel colour 0.
::testing::AssertionResult cellsBlank(const Raster& raster, int row, int firstColumn = 1,
                                      int lastColumn = Raster::kColumns);

// The code page 850 bytes shown in `length` cells from (row, column), 1-based. A
// blank cell reads as ' '; a cell that shows no glyph of the font, or more than
// one colour on black, reads as kUnreadable (a blank glyph always reads as ' ', so
// code 0 never stands for itself).
inline constexpr char kUnreadable = '\0';
std::string screenText(const Raster& raster, int row, int column, int length);

// The colour a cell's glyph is drawn in, 0 for a blank cell, -1 for a cell with
// more than one colour in it.
int cellColour(const Raster& raster, int row, int column);

}  // namespace vanto::testing
