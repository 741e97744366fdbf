#include "bridge/player/engine/core_pixels.hpp"

#include <cstring>

namespace nirk::player {

namespace {

// Each loop has no branch and no aliasing, which lets it run on vectors; the
// pixels of a source at an odd address are copied into a small aligned buffer
// first, so that they are read whole.
constexpr int kChunk = 256;

// The core's pixels are read where its bytes were copied, as what they are.
#if defined(__GNUC__)
using Pixel16 = std::uint16_t __attribute__((may_alias));
using Pixel32 = std::uint32_t __attribute__((may_alias));
#else
using Pixel16 = std::uint16_t;
using Pixel32 = std::uint32_t;
#endif

void widenRgb565(const Pixel16* __restrict in, int count, std::uint32_t* __restrict out) {
  for (int x = 0; x < count; ++x) {
    const std::uint32_t p = in[x];
    const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    out[x] = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
  }
}

void widenXrgb1555(const Pixel16* __restrict in, int count, std::uint32_t* __restrict out) {
  for (int x = 0; x < count; ++x) {
    const std::uint32_t p = in[x];
    const std::uint32_t r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
    out[x] = ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
  }
}

void maskXrgb8888(const Pixel32* __restrict in, int count, std::uint32_t* __restrict out) {
  for (int x = 0; x < count; ++x) out[x] = in[x] & 0xFFFFFF;
}

}  // namespace

int bytesPerPixel(PixelFormat format) {
  return format == PixelFormat::Xrgb8888 ? 4 : 2;
}

void widenPixels(PixelFormat format, const void* from, int count, std::uint32_t* to) {
  const auto* bytes = static_cast<const unsigned char*>(from);
  const int size = bytesPerPixel(format);
  // A source aligned to its pixels (every core's, in practice) is read in
  // place: a chunk copied first and read at once stalls the loads on the
  // copy's stores, which costs more than the widening itself.
  if (reinterpret_cast<std::uintptr_t>(from) % static_cast<std::uintptr_t>(size) == 0) {
    if (format == PixelFormat::Xrgb8888) {
      maskXrgb8888(static_cast<const Pixel32*>(from), count, to);
    } else if (format == PixelFormat::Rgb565) {
      widenRgb565(static_cast<const Pixel16*>(from), count, to);
    } else {
      widenXrgb1555(static_cast<const Pixel16*>(from), count, to);
    }
    return;
  }
  for (int done = 0; done < count; done += kChunk) {
    const int n = count - done < kChunk ? count - done : kChunk;
    const unsigned char* at = bytes + static_cast<std::ptrdiff_t>(done) * size;
    if (format == PixelFormat::Xrgb8888) {
      alignas(32) std::uint32_t wide[kChunk];
      std::memcpy(wide, at, static_cast<std::size_t>(n) * 4);
      maskXrgb8888(wide, n, to + done);
    } else {
      alignas(32) std::uint16_t narrow[kChunk];
      std::memcpy(narrow, at, static_cast<std::size_t>(n) * 2);
      if (format == PixelFormat::Rgb565) {
        widenRgb565(narrow, n, to + done);
      } else {
        widenXrgb1555(narrow, n, to + done);
      }
    }
  }
}

}  // namespace nirk::player
