#pragma once
// The pixel formats a core draws its pictures in, and their widening to the
// player's 0x00RRGGBB: written so that the compiler turns the loops into
// vector code, as every picture shown passes through them.

#include <cstdint>

namespace nirk::player {

enum class PixelFormat {
  Rgb565,    // 16 bits: 5 red, 6 green, 5 blue
  Xrgb1555,  // 16 bits: the top one unused, 5 for each colour
  Xrgb8888,  // 32 bits: the top byte unused
};

int bytesPerPixel(PixelFormat format);

// Widens `count` pixels of `format` at `from` (no alignment asked) into `to`.
// A 5- or 6-bit colour is spread over 8 by repeating its top bits below, so
// that full stays full (0x1F becomes 0xFF) and nought stays nought; the unused
// bits are cleared.
void widenPixels(PixelFormat format, const void* from, int count, std::uint32_t* to);

}  // namespace nirk::player
