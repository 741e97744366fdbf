#pragma once
// Puts a frame of any size (one 32-bit pixel each, in the target's own format)
// on a bigger or smaller target, as a window shows it: scaled by nearest
// neighbour, each target pixel taking the frame pixel under its centre, so that
// at a whole factor every frame pixel becomes a sharp square block; the target
// outside the frame's place is black bars.

#include <cstddef>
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

// Where the rows of a frame come from, one at a time, as they are scaled: a
// frame need not be held whole in the target's format, and a row that has not
// changed need not be made at all.
class FrameRows {
 public:
  // Pixels `left` to `right` - 1 of frame row `y`, in the target's format:
  // element 0 is pixel `left`. Valid until the next call. Nothing when the
  // target's rows that show this frame row are to be left as they are.
  virtual const std::uint32_t* row(int y, int left, int right) = 0;

 protected:
  ~FrameRows() = default;
};

// How the frame's pixels look once scaled: as square blocks, or as the dots of
// a dot-matrix screen, with a thin darker line between them: at a whole factor
// of 3 or more, the last column and the last row of each pixel's block at
// three quarters of its brightness (their crossing at three quarters of that).
// Every other target pixel is the frame pixel's own.
enum class PixelLook { Blocks, DotMatrix };

// The factor from which the dot-matrix look shows: below it the line would
// take a third of the picture or more.
inline constexpr int kDotMatrixLeastFactor = 3;

// The rows of a frame held whole in the target's format, read in place.
class FrameViewRows final : public FrameRows {
 public:
  explicit FrameViewRows(const FrameView& frame) : frame_(frame) {}
  const std::uint32_t* row(int y, int left, int /*right*/) override {
    return frame_.pixels + static_cast<std::ptrdiff_t>(y) * frame_.width + left;
  }

 private:
  FrameView frame_;
};

// Copies the part of the frame (frame pixels) to where it lies when the whole
// frame, `frameWidth` x `frameHeight`, is placed at `place` (target pixels),
// clipped to the target; each frame row is asked of `rows` once. Answers the
// target rectangle it covers.
PixelRect scaleRows(FrameRows& rows, int frameWidth, int frameHeight, PixelRect part,
                    PixelRect place, const ScaleTarget& target, PixelLook look = PixelLook::Blocks);

// The same for a frame held whole in the target's format.
PixelRect scaleFrame(const FrameView& frame, PixelRect part, PixelRect place,
                     const ScaleTarget& target);
PixelRect scaleFrameWithLook(const FrameView& frame, PixelRect part, PixelRect place,
                             const ScaleTarget& target, PixelLook look);

// Fills the target outside `place` with `colour`.
void fillBars(PixelRect place, const ScaleTarget& target, std::uint32_t colour);

}  // namespace media
