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

// The palette's colours by name: the numbers every drawing call takes.
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// The standard 16-colour palette as 0xRRGGBB, in the order of those numbers.
extern const std::array<std::uint32_t, 16> kPalette;

}  // namespace vanto
