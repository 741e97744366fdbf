/*
 * Maps offsets in a typed line to grid cells counted row by row, and repaints the offsets an edit
 * touched. Pixels on lower rows are copied before the echo covers them and put back when the text
 * shrinks. Scrolling moves start_ back one row, which keeps offsets and their copies matched to
 * the screen.
 */
#include "platform/typing/line_echo.hpp"

namespace vanto {

namespace {

constexpr long kColumns = Raster::kColumns;
constexpr long kCells = Raster::kColumns * Raster::kRows;

}  // namespace

// Row 5, column 81 gives start_ 4 * 80 + 80 = 400, the first cell of row 6.
LineEcho::LineEcho(Raster& raster, int row, int column)
    : raster_(raster),
      start_((row - 1) * kColumns + (column - 1)),
      startsAtFull_(column > Raster::kColumns),
      ownRowCells_(startsAtFull_ ? 0 : static_cast<std::size_t>(kColumns - start_ % kColumns)) {}

void LineEcho::draw(const std::string& text, EchoChange change, std::uint8_t colour) {
  for (std::size_t k = change.from; k < change.to; ++k) {
    long cell = start_ + static_cast<long>(k);
    while (cell >= kCells) {
      raster_.scrollTextRow();
      start_ -= kColumns;
      cell -= kColumns;
    }
    // Must come before drawCell, or the copy would hold the echo's own glyph. It also leaves
    // blanks to the prompt's row alone.
    if (k >= ownRowCells_) keepCell(k, cell);
    if (k >= text.size()) {
      if (auto kept = keptCells_.find(k); kept != keptCells_.end()) {
        giveBackCell(kept->second, cell);
        continue;
      }
    }
    const char code = k < text.size() ? text[k] : ' ';
    raster_.drawCell(static_cast<int>(cell / kColumns), static_cast<int>(cell % kColumns),
                     static_cast<std::uint8_t>(code), colour);
  }
}

void LineEcho::keepCell(std::size_t offset, long cell) {
  // The first copy stays; later the cell may show typed text.
  if (keptCells_.contains(offset)) return;
  CellPixels& pixels = keptCells_[offset];
  const int left = static_cast<int>(cell % kColumns) * Raster::kCellWidth;
  const int top = static_cast<int>(cell / kColumns) * Raster::kCellHeight;
  for (int y = 0; y < Raster::kCellHeight; ++y) {
    for (int x = 0; x < Raster::kCellWidth; ++x) {
      pixels[y * Raster::kCellWidth + x] = raster_.pixel(left + x, top + y);
    }
  }
}

void LineEcho::giveBackCell(const CellPixels& pixels, long cell) {
  const int left = static_cast<int>(cell % kColumns) * Raster::kCellWidth;
  const int top = static_cast<int>(cell / kColumns) * Raster::kCellHeight;
  for (int y = 0; y < Raster::kCellHeight; ++y) {
    for (int x = 0; x < Raster::kCellWidth; ++x) {
      raster_.setPixel(left + x, top + y, pixels[y * Raster::kCellWidth + x]);
    }
  }
}

LineEcho::Cell LineEcho::cellOf(std::size_t offset, std::size_t length) const {
  const long cell = start_ + static_cast<long>(offset);
  // Ten characters from row 5, column 71 end at cell 390 + 10 = 400, given as row 5, column 81. An
  // empty line starting at column 1 keeps column 1.
  if (offset == length && cell % kColumns == 0 && cell > 0 && (length > 0 || startsAtFull_)) {
    return {static_cast<int>(cell / kColumns), Raster::kColumns + 1};
  }
  return {static_cast<int>(cell / kColumns) + 1, static_cast<int>(cell % kColumns) + 1};
}

}  // namespace vanto
