#include "platform/raster/raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/raster/font.hpp"
#include "platform/raster/raster_detail.hpp"

namespace vanto {

const std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

// Only the 16 palette colours ever reach the pixels; paint relies on that to use a
// value above 15 as its own marker.
constexpr std::uint8_t paletteColour(std::uint8_t colour) {
  return colour & 0x0F;
}

constexpr bool onRaster(long long x, long long y) {
  return x >= 0 && x < Raster::kWidth && y >= 0 && y < Raster::kHeight;
}

// Blocks far larger than the raster can only come from wild coordinates; refusing
// them keeps a mistake from allocating gigabytes.
constexpr long long kLargestBlockSide = 4LL * Raster::kWidth;

// One step of a line along its longer axis: the shorter coordinate at step i of n,
// rounded to the nearest pixel (halves away from the start). 128-bit, so lines
// between any two int coordinates neither overflow nor wrap.
long long minorAt(long long i, long long n, long long from, long long delta) {
  if (n == 0) return from;
  const __int128 scaled = static_cast<__int128>(2) * i * std::llabs(delta) + n;
  const long long offset = static_cast<long long>(scaled / (2 * static_cast<__int128>(n)));
  return delta < 0 ? from - offset : from + offset;
}

// The steps i of 0..n at which start + step * i (step 1 or -1) lies in 0..size-1.
std::pair<long long, long long> stepsWithin(int start, long long step, long long n, int size) {
  if (step > 0) {
    return {std::max(0LL, -static_cast<long long>(start)),
            std::min(n, static_cast<long long>(size - 1) - start)};
  }
  return {std::max(0LL, static_cast<long long>(start) - (size - 1)),
          std::min(n, static_cast<long long>(start))};
}

}  // namespace

Raster::Raster() {
  clear(0);
}

void Raster::clear(std::uint8_t colour) {
  pixels_.fill(paletteColour(colour));
}

std::uint8_t Raster::pixel(int x, int y) const {
  return onRaster(x, y) ? pixels_[static_cast<std::size_t>(y) * kWidth + x] : 0;
}

void Raster::setPixel(int x, int y, std::uint8_t colour) {
  if (onRaster(x, y)) pixels_[static_cast<std::size_t>(y) * kWidth + x] = paletteColour(colour);
}

void Raster::line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  colour = paletteColour(colour);
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  // Walk the longer axis one pixel a step, but only over the steps whose pixel can
  // be on the raster, so a line from far away costs no more than one across it.
  if (std::llabs(dx) >= std::llabs(dy)) {
    const long long n = std::llabs(dx);
    const long long step = dx < 0 ? -1 : 1;
    const auto [first, last] = stepsWithin(x1, step, n, kWidth);
    for (long long i = first; i <= last; ++i) {
      const long long x = x1 + step * i;
      const long long y = minorAt(i, n, y1, dy);
      if (onRaster(x, y)) pixels_[y * kWidth + x] = colour;
    }
  } else {
    const long long n = std::llabs(dy);
    const long long step = dy < 0 ? -1 : 1;
    const auto [first, last] = stepsWithin(y1, step, n, kHeight);
    for (long long i = first; i <= last; ++i) {
      const long long y = y1 + step * i;
      const long long x = minorAt(i, n, x1, dx);
      if (onRaster(x, y)) pixels_[y * kWidth + x] = colour;
    }
  }
}

void Raster::box(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  line(x1, y1, x2, y1, colour);
  line(x1, y2, x2, y2, colour);
  line(x1, y1, x1, y2, colour);
  line(x2, y1, x2, y2, colour);
}

void Raster::ellipse(int cx, int cy, float radius, float aspect, std::uint8_t colour,
                     std::optional<ArcAngles> arc) {
  const double rx = std::abs(static_cast<double>(radius));
  const double ry = std::abs(static_cast<double>(radius) * aspect);
  // Radii beyond a few million pixels (or not numbers at all) cannot put a
  // sensible outline on a 640-pixel raster.
  constexpr double kLargest = 1 << 22;
  if (!(rx <= kLargest) || !(ry <= kLargest)) return;
  raster_detail::drawEllipse(pixels_.data(), cx, cy, std::llround(rx), std::llround(ry),
                             paletteColour(colour), arc);
}

void Raster::paint(int x, int y, std::uint8_t colour, std::uint8_t border) {
  if (!onRaster(x, y)) return;
  raster_detail::paintRegion(pixels_.data(), x, y, paletteColour(colour), paletteColour(border));
}

void Raster::getBlock(int x1, int y1, int x2, int y2, BlockBuffer& buffer) const {
  const long long left = std::min(x1, x2);
  const long long top = std::min(y1, y2);
  const long long width = std::llabs(static_cast<long long>(x2) - x1) + 1;
  const long long height = std::llabs(static_cast<long long>(y2) - y1) + 1;
  if (width > kLargestBlockSide || height > kLargestBlockSide) {
    throw std::length_error{"getBlock: a block of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels is larger than the screen can hold"};
  }
  buffer.width = static_cast<int>(width);
  buffer.height = static_cast<int>(height);
  buffer.pixels.assign(static_cast<std::size_t>(width * height), 0);
  for (long long row = 0; row < height; ++row) {
    for (long long column = 0; column < width; ++column) {
      const long long x = left + column;
      const long long y = top + row;
      if (onRaster(x, y)) buffer.pixels[row * width + column] = pixels_[y * kWidth + x];
    }
  }
}

// Every action is drawn as a plain copy: the program only ever puts with action 3,
// and a copy is what its falling-block effect needs.
void Raster::putBlock(int x, int y, const BlockBuffer& buffer, int /*action*/) {
  if (buffer.width <= 0 || buffer.height <= 0) return;
  const long long width = buffer.width;
  // A buffer shorter than its stated size puts only the rows it holds.
  const long long height =
      std::min<long long>(buffer.height, static_cast<long long>(buffer.pixels.size()) / width);
  const long long firstColumn = std::max(0LL, -static_cast<long long>(x));
  const long long lastColumn = std::min(width, static_cast<long long>(kWidth) - x);
  if (firstColumn >= lastColumn) return;
  for (long long row = 0; row < height; ++row) {
    const long long ty = static_cast<long long>(y) + row;
    if (ty < 0 || ty >= kHeight) continue;
    const std::uint8_t* source = buffer.pixels.data() + row * width;
    for (long long column = firstColumn; column < lastColumn; ++column) {
      pixels_[ty * kWidth + x + column] = paletteColour(source[column]);
    }
  }
}

void Raster::drawCell(int row, int column, std::uint8_t code, std::uint8_t foreground) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
  // Each glyph row becomes eight pixels at once: the row's bits spread to a mask
  // of whole bytes, which picks the foreground out of a word of it.
  static const std::array<std::uint64_t, 256> kSpread = [] {
    std::array<std::uint64_t, 256> table{};
    for (int bits = 0; bits < 256; ++bits) {
      std::uint8_t bytes[8];
      for (int bit = 0; bit < 8; ++bit) bytes[bit] = (bits & (0x80 >> bit)) ? 0xFF : 0x00;
      std::memcpy(&table[bits], bytes, sizeof bytes);
    }
    return table;
  }();
  const std::uint64_t ink = 0x0101010101010101ULL * paletteColour(foreground);
  const Glyph& glyph = kFont[code];
  std::uint8_t* target = pixels_.data() + static_cast<std::size_t>(row) * kCellHeight * kWidth +
                         static_cast<std::size_t>(column) * kCellWidth;
  for (int line = 0; line < kCellHeight; ++line, target += kWidth) {
    const std::uint64_t pixels = kSpread[glyph[line]] & ink;
    std::memcpy(target, &pixels, sizeof pixels);
  }
}

void Raster::scrollTextRow() {
  scrollTextRows(1);
}

void Raster::scrollTextRows(int count) {
  if (count <= 0) return;
  constexpr std::size_t kRowBytes = static_cast<std::size_t>(kCellHeight) * kWidth;
  const std::size_t moved = static_cast<std::size_t>(std::min(count, kRows)) * kRowBytes;
  std::memmove(pixels_.data(), pixels_.data() + moved, pixels_.size() - moved);
  std::memset(pixels_.data() + pixels_.size() - moved, 0, moved);
}

}  // namespace vanto
