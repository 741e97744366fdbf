#include "platform/media/frame_scaler.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace media {

namespace {

// The first target offset (0..size) whose centre falls at or after frame
// coordinate `frameAt`, the whole frame being `frameSize` wide over `size`
// target pixels: the smallest t with (t + 1/2) * frameSize / size >= frameAt.
int firstTargetAt(int frameAt, int frameSize, int size) {
  // (2t + 1) * frameSize >= 2 * frameAt * size
  const long long numerator = 2LL * frameAt * size - frameSize;
  const long long denominator = 2LL * frameSize;
  long long t = numerator <= 0 ? 0 : (numerator + denominator - 1) / denominator;
  return static_cast<int>(std::min<long long>(t, size));
}

// The frame coordinate under the centre of target offset t.
int frameUnder(int t, int frameSize, int size) {
  return static_cast<int>(((2LL * t + 1) * frameSize) / (2LL * size));
}

std::uint32_t* targetRow(const ScaleTarget& target, int y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.pixels) +
                                          static_cast<std::ptrdiff_t>(y) * target.pitch);
}

}  // namespace

PixelRect scaleFrame(const FrameView& frame, PixelRect part, PixelRect place,
                     const ScaleTarget& target) {
  if (part.empty() || place.empty() || frame.width <= 0 || frame.height <= 0) return {};
  const int frameWidth = frame.width;
  const int frameHeight = frame.height;
  // Only what lies inside the frame is read.
  const int partLeft = std::max(part.x, 0);
  const int partTop = std::max(part.y, 0);
  const int partRight = std::min(part.x + part.width, frameWidth);
  const int partBottom = std::min(part.y + part.height, frameHeight);
  if (partLeft >= partRight || partTop >= partBottom) return {};
  part = {partLeft, partTop, partRight - partLeft, partBottom - partTop};
  // The target offsets, within the place, that show the part.
  const int left = firstTargetAt(part.x, frameWidth, place.width);
  const int right = firstTargetAt(part.x + part.width, frameWidth, place.width);
  const int top = firstTargetAt(part.y, frameHeight, place.height);
  const int bottom = firstTargetAt(part.y + part.height, frameHeight, place.height);
  // Clipped to the target.
  const int x0 = std::max(place.x + left, 0);
  const int x1 = std::min(place.x + right, target.width);
  const int y0 = std::max(place.y + top, 0);
  const int y1 = std::min(place.y + bottom, target.height);
  if (x0 >= x1 || y0 >= y1) return {};

  const int width = x1 - x0;
  std::vector<int> columns(static_cast<std::size_t>(width));
  for (int x = x0; x < x1; ++x) columns[x - x0] = frameUnder(x - place.x, frameWidth, place.width);
  // At a whole factor each frame column is a run of equal length.
  const int factor = place.width % frameWidth == 0 ? place.width / frameWidth : 0;

  int builtFrom = -1;
  const std::uint32_t* built = nullptr;
  for (int y = y0; y < y1; ++y) {
    const int frameY = frameUnder(y - place.y, frameHeight, place.height);
    std::uint32_t* out = targetRow(target, y) + x0;
    if (frameY == builtFrom) {
      // A frame row shown on several target rows is built once and copied.
      std::memcpy(out, built, static_cast<std::size_t>(width) * sizeof *out);
      continue;
    }
    const std::uint32_t* source = frame.pixels + static_cast<std::ptrdiff_t>(frameY) * frameWidth;
    if (factor > 1 && (x0 - place.x) % factor == 0 && width % factor == 0) {
      for (int i = 0, x = columns[0]; i < width; i += factor, ++x) {
        const std::uint32_t colour = source[x];
        for (int k = 0; k < factor; ++k) out[i + k] = colour;
      }
    } else {
      for (int i = 0; i < width; ++i) out[i] = source[columns[i]];
    }
    builtFrom = frameY;
    built = out;
  }
  return {x0, y0, width, y1 - y0};
}

void fillBars(PixelRect place, const ScaleTarget& target, std::uint32_t colour) {
  const int left = std::clamp(place.x, 0, target.width);
  const int right = std::clamp(place.x + place.width, left, target.width);
  const int top = std::clamp(place.y, 0, target.height);
  const int bottom = std::clamp(place.y + place.height, top, target.height);
  for (int y = 0; y < target.height; ++y) {
    std::uint32_t* row = targetRow(target, y);
    if (y < top || y >= bottom) {
      std::fill(row, row + target.width, colour);
    } else {
      std::fill(row, row + left, colour);
      std::fill(row + right, row + target.width, colour);
    }
  }
}

}  // namespace media
