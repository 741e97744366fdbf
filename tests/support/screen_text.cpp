/*
 * Recovers text and colour from raster cells. A cell's lit pixels are packed into a glyph and
 * looked up in the font, while a separate scan of the same pixels checks that they share one
 * colour; the text is accepted only when both succeed.
 */
#include "support/screen_text.hpp"

#include "platform/raster/font.hpp"

namespace vanto::testing {

namespace {

// The cell's pixels as a glyph: set where the pixel is not colour 0.
Glyph cellPattern(const Raster& raster, int row, int column) {
  Glyph pattern{};
  int left = (column - 1) * Raster::kCellWidth;
  int top = (row - 1) * Raster::kCellHeight;
  for (int y = 0; y < Raster::kCellHeight; ++y) {
    for (int x = 0; x < Raster::kCellWidth; ++x) {
      if (raster.pixel(left + x, top + y) != 0) {
        // The leftmost pixel is the highest bit: x = 0 sets 0x80 and x = 3 sets 0x10.
        pattern[y] = static_cast<std::uint8_t>(pattern[y] | (0x80 >> x));
      }
    }
  }
  return pattern;
}

}  // namespace

int cellColour(const Raster& raster, int row, int column) {
  int colour = 0;
  int left = (column - 1) * Raster::kCellWidth;
  int top = (row - 1) * Raster::kCellHeight;
  for (int y = 0; y < Raster::kCellHeight; ++y) {
    for (int x = 0; x < Raster::kCellWidth; ++x) {
      int pixel = raster.pixel(left + x, top + y);
      if (pixel == 0) continue;
      // Stops at the second colour other than 0, so -1 never depends on which colour came first.
      if (colour != 0 && colour != pixel) return -1;
      colour = pixel;
    }
  }
  return colour;
}

std::string screenText(const Raster& raster, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    Glyph pattern = cellPattern(raster, row, column + i);
    char found = kUnreadable;
    // The pattern ignores colour, so a glyph in two colours would still match the font without
    // this check.
    if (cellColour(raster, row, column + i) >= 0) {
      // Printable ASCII first, so that look-alike glyphs elsewhere in the code
      // page read as the plain character.
      for (int pass = 0; pass < 2 && found == kUnreadable; ++pass) {
        for (int code = 0; code < 256; ++code) {
          bool ascii = code >= 0x20 && code < 0x7F;
          // Pass 0 tries only 0x20 to 0x7E, and pass 1 only the remaining codes.
          if (ascii != (pass == 0)) continue;
          if (kFont[static_cast<std::size_t>(code)] == pattern) {
            found = static_cast<char>(code);
            break;
          }
        }
      }
    }
    text += found;
  }
  return text;
}

}  // namespace vanto::testing
