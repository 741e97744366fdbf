#pragma once
// Puts a frame of any size (one 32-bit pixel each, in the target's own format)
// on a bigger or smaller target, as a window shows it: scaled by nearest
// neighbour, each target pixel taking the frame pixel under its centre, so that
// at a whole factor every frame pixel becomes a sharp square block; the target
// outside the frame's place is black bars.

#include <cstdint>

namespace media {

// A rectangle of pixels: left, top, width, height.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// A frame's pixels, row after row, `width` a row.
struct FrameView {
  const std::uint32_t* pixels;
  int width;
  int height;
};

struct ScaleTarget {
  std::uint32_t* pixels;
  int pitch;  // bytes from one row to the next
  int width;
  int height;
};

// Copies the part of the frame (frame pixels) to where it lies when the whole
// frame is placed at `place` (target pixels), clipped to the target; answers
// the target rectangle it wrote.
PixelRect scaleFrame(const FrameView& frame, PixelRect part, PixelRect place,
                     const ScaleTarget& target);

// Fills the target outside `place` with `colour`.
void fillBars(PixelRect place, const ScaleTarget& target, std::uint32_t colour);

}  // namespace media
