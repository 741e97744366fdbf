#pragma once
// 640x480 pixels of 16 colours, one byte a pixel, with the drawing primitives the
// screens are made of. Pure: no I/O, no clock. Integer coordinates; the console
// rounds the program's floats before they get here. Everything clips to the raster.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/raster/shapes.hpp"

namespace vanto {

class Raster {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;
  static constexpr int kColumns = kWidth / kCellWidth;  // 80
  static constexpr int kRows = kHeight / kCellHeight;   // 30

  Raster();

  void clear(std::uint8_t colour = 0);
  std::uint8_t pixel(int x, int y) const;            // 0 off the raster
  void setPixel(int x, int y, std::uint8_t colour);  // ignored off the raster

  void line(int x1, int y1, int x2, int y2, std::uint8_t colour);
  void box(int x1, int y1, int x2, int y2, std::uint8_t colour);
  // Horizontal radius `radius`, vertical radius `radius * aspect`; an arc runs
  // counter-clockwise from start to end with both ends drawn. Every outline is
  // 8-connected and closed, so a 4-connected paint inside it stays inside.
  void ellipse(int cx, int cy, float radius, float aspect, std::uint8_t colour,
               std::optional<ArcAngles> arc);
  // 4-connected scanline fill up to pixels of `border`.
  void paint(int x, int y, std::uint8_t colour, std::uint8_t border);
  void getBlock(int x1, int y1, int x2, int y2, BlockBuffer& buffer) const;
  // Action 3 is a plain copy that replaces the pixels under the block.
  void putBlock(int x, int y, const BlockBuffer& buffer, int action);

  // One 8x16 text cell (0-based row and column) in `foreground` on colour 0.
  void drawCell(int row, int column, std::uint8_t code, std::uint8_t foreground);
  // Moves the whole raster up one text row and blanks the new bottom row.
  void scrollTextRow();
  // The same as `count` calls of scrollTextRow, moving the pixels once.
  void scrollTextRows(int count);

  const std::uint8_t* data() const { return pixels_.data(); }
  std::uint8_t* data() { return pixels_.data(); }

 private:
  // Rows start on cache-line boundaries (640 is ten lines), which the fills use.
  alignas(64) std::array<std::uint8_t, kWidth * kHeight> pixels_;
};

}  // namespace vanto
