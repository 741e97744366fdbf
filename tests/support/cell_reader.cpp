/*
 * Checks and reads text on a raster by its pixels, since the raster keeps no characters. To check,
 * it draws the expected text on a second raster and compares the two; to read, it turns a cell's
 * pixels back into a glyph and looks that up in the font. The reading side also supplies the
 * wording of failures. Rows and columns count from 1 here, while pixels and drawCell count from 0.
 * Colour 0 is taken as background throughout.
 */
#include "support/cell_reader.hpp"

#include <cstdint>

#include "platform/raster/font.hpp"
#include "platform/text/cp850.hpp"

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
        // The leftmost pixel is the highest bit: x = 0 sets 0x80 and x = 7 sets 0x01. Rows must be
        // packed this way for the comparison with kFont in screenText to match.
        pattern[y] = static_cast<std::uint8_t>(pattern[y] | (0x80 >> x));
      }
    }
  }
  return pattern;
}

}  // namespace

::testing::AssertionResult cellsShow(const Raster& raster, int row, int column,
                                     const std::string& utf8, int colour) {
  // In code page 850 each character is one byte, so i counts cells. In UTF-8 "■" alone takes three
  // bytes and would shift all that follows.
  const std::string text = cp850::fromUtf8(utf8);
  Raster expected;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cellColumn = column - 1 + static_cast<int>(i);
    // The cast keeps codes above 127 from turning negative where char is signed.
    expected.drawCell(row - 1, cellColumn, static_cast<std::uint8_t>(text[i]),
                      static_cast<std::uint8_t>(colour));
    for (int dy = 0; dy < Raster::kCellHeight; ++dy) {
      for (int dx = 0; dx < Raster::kCellWidth; ++dx) {
        const int x = cellColumn * Raster::kCellWidth + dx;
        const int y = (row - 1) * Raster::kCellHeight + dy;
        // Background pixels count too, so leftovers around a glyph fail, and a blank in the text
        // demands an empty cell. The first wrong pixel ends the check.
        if (raster.pixel(x, y) != expected.pixel(x, y)) {
          return ::testing::AssertionFailure()
                 << "cell (" << row << ", " << cellColumn + 1 << ") is not '" << text[i]
                 << "' in colour " << colour << " but reads '"
                 << screenText(raster, row, cellColumn + 1, 1) << "' in colour "
                 << cellColour(raster, row, cellColumn + 1);
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult cellsBlank(const Raster& raster, int row, int firstColumn,
                                      int lastColumn) {
  // lastColumn is included: columns 24 to 24 check one cell. A range whose last column lies before
  // its first checks nothing and succeeds.
  for (int y = (row - 1) * Raster::kCellHeight; y < row * Raster::kCellHeight; ++y) {
    for (int x = (firstColumn - 1) * Raster::kCellWidth; x < lastColumn * Raster::kCellWidth; ++x) {
      if (raster.pixel(x, y) != 0) {
        return ::testing::AssertionFailure()
               << "cell (" << row << ", " << x / Raster::kCellWidth + 1 << ") reads '"
               << screenText(raster, row, x / Raster::kCellWidth + 1, 1) << "' (pixel " << x << ","
               << y << " is " << int(raster.pixel(x, y)) << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Answers 0 for an empty cell and -1 for one with more than one colour besides the background.
int cellColour(const Raster& raster, int row, int column) {
  int colour = 0;
  int left = (column - 1) * Raster::kCellWidth;
  int top = (row - 1) * Raster::kCellHeight;
  for (int y = 0; y < Raster::kCellHeight; ++y) {
    for (int x = 0; x < Raster::kCellWidth; ++x) {
      int pixel = raster.pixel(left + x, top + y);
      if (pixel == 0) continue;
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
    // A cell of mixed colours stays kUnreadable. An empty one has colour 0 and is looked up like
    // any other.
    if (cellColour(raster, row, column + i) >= 0) {
      // Printable ASCII first, so that look-alike glyphs elsewhere in the code
      // page read as the plain character.
      for (int pass = 0; pass < 2 && found == kUnreadable; ++pass) {
        for (int code = 0; code < 256; ++code) {
          bool ascii = code >= 0x20 && code < 0x7F;
          // The first pass takes only codes 0x20 to 0x7E, the second only the rest.
          if (ascii != (pass == 0)) continue;
          if (kFont[static_cast<std::size_t>(code)] == pattern) {
            found = static_cast<char>(code);
            break;
          }
        }
      }
    }
    // Adds one character per cell, readable or not, so positions in the result match columns.
    text += found;
  }
  return text;
}

}  // namespace vanto::testing
