#pragma once
// The part of a frame that a window must send again: the smallest rectangle
// holding every pixel that differs from the frame shown last, so that a picture
// that hardly moves costs the display little.

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/media/frame_scaler.hpp"

namespace media {

// `before` and `now` are frames of `width` x `height` pixels, row after row;
// empty when they are the same.
template <typename Pixel>
PixelRect changedPart(const Pixel* before, const Pixel* now, int width, int height) {
  const std::size_t rowLength = static_cast<std::size_t>(width);
  int top = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    if (std::memcmp(before + y * rowLength, now + y * rowLength, rowLength * sizeof(Pixel)) != 0) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  if (top < 0) return {};
  int left = width, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const Pixel* a = before + y * rowLength;
    const Pixel* b = now + y * rowLength;
    int x = 0;
    while (x < left && a[x] == b[x]) ++x;
    left = std::min(left, x);
    x = width - 1;
    while (x > right && a[x] == b[x]) --x;
    right = std::max(right, x);
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace media
