#pragma once
// The echo of a typed line on the text grid: it starts in the cell after the
// prompt, runs on over the rows like printed text, and scrolls the screen up when
// it runs past row 30, carrying its start along.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/line_editor.hpp"
#include "platform/raster/raster.hpp"

namespace vanto {

class LineEcho {
 public:
  // `row` and `column` (1-based) are the text cursor after the prompt; column 81
  // means the prompt filled its row.
  LineEcho(Raster& raster, int row, int column);

  // Draws the cells `change` names: the characters of `text` in `colour`, blanks
  // past its end.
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
  Raster& raster_;
  long start_;         // the first cell, counted over the rows from the top left
  bool startsAtFull_;  // the prompt filled its row
};

}  // namespace vanto
