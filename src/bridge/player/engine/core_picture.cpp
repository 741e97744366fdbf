#include "bridge/player/engine/core_picture.hpp"

#include <algorithm>
#include <cstring>

namespace nirk::player {

namespace {

// The serials of every kept picture of the process, so that no two pictures
// bear the same, whichever core or game made them.
std::uint64_t lastSerial = 0;

// The first byte at which two rows differ, looking no further than `before`
// (answered when they agree up to it).
int firstDifference(const std::uint8_t* a, const std::uint8_t* b, int before) {
  int i = 0;
  while (i < before && a[i] == b[i]) ++i;
  return i;
}

// The last byte at which two rows of `length` bytes differ, looking no lower
// than `after` (answered, less one, when they agree down to it).
int lastDifference(const std::uint8_t* a, const std::uint8_t* b, int length, int after) {
  int i = length - 1;
  while (i >= after && a[i] == b[i]) --i;
  return i;
}

}  // namespace

void keepPicture(CorePicture& kept, PixelFormat format, const void* data, int width, int height,
                 std::size_t pitch) {
  const auto* from = static_cast<const std::uint8_t*>(data);
  const int pixelBytes = bytesPerPixel(format);
  const int rowBytes = width * pixelBytes;
  const std::size_t size = static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height);
  PictureChanges& changes = kept.changes;
  if (kept.format != format || kept.width != width || kept.height != height ||
      kept.bytes.size() != size || changes.rowMarks.size() != static_cast<std::size_t>(height)) {
    kept.format = format;
    kept.width = width;
    kept.height = height;
    kept.bytes.resize(size);
    for (int y = 0; y < height; ++y) {
      std::memcpy(kept.bytes.data() + static_cast<std::size_t>(y) * rowBytes,
                  from + static_cast<std::size_t>(y) * pitch, static_cast<std::size_t>(rowBytes));
    }
    changes = {++lastSerial, 0, 0, width - 1, {}};
    changes.rowMarks.assign(static_cast<std::size_t>(height), changes.serial);
    return;
  }
  // Each row is compared and, where it differs, copied; the columns that
  // changed are sought only outside those found already.
  std::uint64_t serial = 0;
  int left = width, right = -1;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* was = kept.bytes.data() + static_cast<std::size_t>(y) * rowBytes;
    const std::uint8_t* now = from + static_cast<std::size_t>(y) * pitch;
    if (std::memcmp(was, now, static_cast<std::size_t>(rowBytes)) == 0) continue;
    if (serial == 0) serial = ++lastSerial;
    left = std::min(left, firstDifference(was, now, left * pixelBytes) / pixelBytes);
    right =
        std::max(right, lastDifference(was, now, rowBytes, (right + 1) * pixelBytes) / pixelBytes);
    std::memcpy(was, now, static_cast<std::size_t>(rowBytes));
    changes.rowMarks[static_cast<std::size_t>(y)] = serial;
  }
  if (serial == 0) return;  // the same picture: its serial stands
  changes.after = changes.serial;
  changes.serial = serial;
  changes.left = left;
  changes.right = right;
}

}  // namespace nirk::player
