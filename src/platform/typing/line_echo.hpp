#pragma once
// The echo of a typed line on the text grid: it starts in the cell after the
// prompt, runs on over the rows like printed text, and scrolls the screen up when
// it runs past row 30, carrying its start along. A long line runs over what the
// screen shows on the rows below the prompt's; the echo keeps those cells as
// they were and gives them back when the line grows shorter again, so that a
// line typed too long and taken back leaves the screen whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/raster/raster.hpp"
#include "platform/typing/line_editor.hpp"

namespace vanto {

class LineEcho {
 public:
  // `row` and `column` (1-based) are the text cursor after the prompt; column 81
  // means the prompt filled its row.
  LineEcho(Raster& raster, int row, int column);

  // Draws the cells `change` names: the characters of `text` in `colour`; past
  // its end, blanks on the prompt's own row and what the rows below showed
  // before the echo first ran over them.
  void draw(const std::string& text, EchoChange change, std::uint8_t colour);

  struct Cell {
    int row;
    int column;  // 81: the row is full, the cell is the first of the next row
  };
  // The cell of the character at `offset` of a line of `length`. The cell after a
  // line that ends at column 80 is given as column 81 of that row, as the text
  // cursor is after printed text, so that a new line from there moves one row.
  Cell cellOf(std::size_t offset, std::size_t length) const;

 private:
  using CellPixels = std::array<std::uint8_t, Raster::kCellWidth * Raster::kCellHeight>;
  void keepCell(std::size_t offset, long cell);
  void giveBackCell(const CellPixels& pixels, long cell);

  Raster& raster_;
  long start_;               // the first cell, counted over the rows from the top left
  bool startsAtFull_;        // the prompt filled its row
  std::size_t ownRowCells_;  // the cells of the line on the prompt's own row
  // What the cells on the rows below showed before the echo first drew on them,
  // by their offset in the line (an offset keeps its cell when the screen scrolls).
  std::map<std::size_t, CellPixels> keptCells_;
};

}  // namespace vanto
