#pragma once
// Puts the window's 640x480 frame (one 32-bit pixel each, in the target's own
// format) on a bigger or smaller target, as the window shows it: scaled by
// nearest neighbour, each target pixel taking the frame pixel under its centre,
// so that at a whole factor every frame pixel becomes a sharp square block; the
// target outside the frame's place is black bars.

#include <cstdint>

namespace vanto {

// A rectangle of pixels: left, top, width, height.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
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
PixelRect scaleFrame(const std::uint32_t* frame, PixelRect part, PixelRect place,
                     const ScaleTarget& target);

// Fills the target outside `place` with `colour`.
void fillBars(PixelRect place, const ScaleTarget& target, std::uint32_t colour);

}  // namespace vanto
