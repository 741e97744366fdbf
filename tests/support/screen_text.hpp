#pragma once
// Reads text back off the raster, so a test can check what a screen shows rather
// than only which calls drew it.

#include <cstdint>
#include <string>

#include "platform/raster/raster.hpp"

namespace vanto::testing {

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
