#pragma once
// The core's last picture as the core drew it, in its own pixel format, kept
// by comparing each new picture with it: a picture that stands still costs a
// compare, and the rows that changed are copied and marked, so that the window
// draws only those and keeps no copy of its own.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bridge/player/engine/core_pixels.hpp"

namespace nirk::player {

// What changed in a kept picture. Each picture that differs from the one kept
// gets a serial, unique in the process; each row is marked with the serial of
// the picture in which it last changed, so two pictures of the core (or
// copies of them, as the way back keeps) whose rows bear the same mark have
// the same row there.
struct PictureChanges {
  std::uint64_t serial = 0;
  std::uint64_t after = 0;  // the serial of the picture it was compared with
  int left = 0;             // the columns that changed from `after`, in pixels
  int right = -1;
  std::vector<std::uint64_t> rowMarks;  // one a row
};

// It is widened to an Image's pixels only where it is shown, and only the rows
// that changed.
struct CorePicture {
  std::vector<std::uint8_t> bytes;  // row after row, rowBytes() a row
  PixelFormat format = PixelFormat::Xrgb8888;
  int width = 0;
  int height = 0;
  PictureChanges changes;
  int rowBytes() const { return width * bytesPerPixel(format); }
};

// Takes the core's picture at `data` (`pitch` bytes a row, read only during
// the call) into `kept`, in one pass: the rows that differ are copied and
// marked, the others only compared. A picture of another size or format is
// taken whole.
void keepPicture(CorePicture& kept, PixelFormat format, const void* data, int width, int height,
                 std::size_t pitch);

}  // namespace nirk::player
