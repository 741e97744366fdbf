#pragma once
// The plain values the raster's drawing works with, shared with the Console
// interface so that the program logic hands them straight through.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vanto {

// Angles in radians, 0 to the right of the centre, pi/2 above it; the arc runs
// counter-clockwise from start to end.
struct ArcAngles {
  float start;
  float end;
};
inline constexpr std::optional<ArcAngles> kFullCircle = std::nullopt;

// A rectangle of raster pixels, as getBlock takes it and putBlock puts it back.
struct BlockBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, one colour number a pixel
};

// The standard 16-colour palette as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> kPalette;

}  // namespace vanto
