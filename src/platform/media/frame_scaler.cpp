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

// Each of `count` pixels `factor` times over: a loop of its own for each
// factor a window commonly shows, so that the compiler knows the run's length.
template <int kFactor>
void repeatBy(const std::uint32_t* __restrict in, int count, std::uint32_t* __restrict out) {
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < kFactor; ++k) out[i * kFactor + k] = in[i];
  }
}

void repeatEach(const std::uint32_t* in, int count, int factor, std::uint32_t* out) {
  switch (factor) {
    case 1:
      std::memcpy(out, in, static_cast<std::size_t>(count) * sizeof *out);
      return;
    case 2:
      return repeatBy<2>(in, count, out);
    case 3:
      return repeatBy<3>(in, count, out);
    case 4:
      return repeatBy<4>(in, count, out);
    case 5:
      return repeatBy<5>(in, count, out);
    case 6:
      return repeatBy<6>(in, count, out);
    default:
      for (int i = 0; i < count; ++i) {
        for (int k = 0; k < factor; ++k) out[i * factor + k] = in[i];
      }
  }
}

// Three quarters of each 8-bit channel, whatever their order in the pixel.
inline std::uint32_t dimmed(std::uint32_t pixel) {
  return ((pixel >> 1) & 0x7F7F7F7Fu) + ((pixel >> 2) & 0x3F3F3F3Fu);
}

// Each of `count` pixels of `in` `factor` times over, the last of each run
// taken from `last` instead: a row of the dot matrix, whose pixels are `in`
// and its line between columns `last`. A loop of its own for each common
// factor, as repeatBy.
template <int kFactor>
void interleaveBy(const std::uint32_t* __restrict in, const std::uint32_t* __restrict last,
                  int count, std::uint32_t* __restrict out) {
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < kFactor - 1; ++k) out[i * kFactor + k] = in[i];
    out[i * kFactor + kFactor - 1] = last[i];
  }
}

void interleave(const std::uint32_t* in, const std::uint32_t* last, int count, int factor,
                std::uint32_t* out) {
  switch (factor) {
    case 3:
      return interleaveBy<3>(in, last, count, out);
    case 4:
      return interleaveBy<4>(in, last, count, out);
    case 5:
      return interleaveBy<5>(in, last, count, out);
    case 6:
      return interleaveBy<6>(in, last, count, out);
    default:
      for (int i = 0; i < count; ++i) {
        for (int k = 0; k < factor - 1; ++k) out[i * factor + k] = in[i];
        out[i * factor + factor - 1] = last[i];
      }
  }
}

// The dot matrix's line between rows is a whole widened row dimmed, which
// should cost about as much as the copy of a row that the plain blocks make
// there: on x86-64 it is built also for the wider vectors of the machines that
// have them, chosen as the program loads.
#if defined(__x86_64__) && defined(__GNUC__)
#define WIDER_VECTORS_TOO __attribute__((target_clones("avx2", "default")))
#else
#define WIDER_VECTORS_TOO
#endif

// A row of pixels, dimmed.
WIDER_VECTORS_TOO void dimRow(const std::uint32_t* __restrict in, int count,
                              std::uint32_t* __restrict out) {
  for (int i = 0; i < count; ++i) out[i] = dimmed(in[i]);
}

std::uint32_t* targetRow(const ScaleTarget& target, int y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.pixels) +
                                          static_cast<std::ptrdiff_t>(y) * target.pitch);
}

}  // namespace

PixelRect scaleRows(FrameRows& rows, int frameWidth, int frameHeight, PixelRect part,
                    PixelRect place, const ScaleTarget& target, PixelLook look) {
  if (part.empty() || place.empty() || frameWidth <= 0 || frameHeight <= 0) return {};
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
  // At a whole factor each frame column is a run of equal length, and the
  // row is widened by a loop made for that factor; else each target pixel
  // looks up its own column (counted from the part's left).
  const int factor = place.width % frameWidth == 0 ? place.width / frameWidth : 0;
  const bool runs = factor >= 1 && (x0 - place.x) % factor == 0 && width % factor == 0;
  const int firstColumn = frameUnder(x0 - place.x, frameWidth, place.width) - part.x;
  // The dot matrix needs square blocks whose columns start where the runs do.
  const bool dots = look == PixelLook::DotMatrix && runs && factor >= kDotMatrixLeastFactor &&
                    place.height == factor * frameHeight;
  std::vector<int> columns;
  if (!runs) {
    columns.resize(static_cast<std::size_t>(width));
    for (int x = x0; x < x1; ++x) {
      columns[x - x0] = frameUnder(x - place.x, frameWidth, place.width) - part.x;
    }
  }

  // The dot matrix's line between rows is the block's widened row dimmed as a
  // whole, one pass of shifts that the compiler makes vector code of: the
  // widened row's last column, dimmed already, is then dimmed twice, as the
  // lines' crossing is. Only the frame's row of line pixels between columns
  // is dimmed before widening.
  const std::size_t columnsShown = dots ? static_cast<std::size_t>(width / factor) : 0;
  std::vector<std::uint32_t> dimmed(columnsShown);
  // A block cut by the target's top may start on its line row: its widened
  // row is made here, off the target.
  std::vector<std::uint32_t> widened(dots ? static_cast<std::size_t>(width) : 0);
  int askedFor = -1;
  const std::uint32_t* built = nullptr;
  for (int y = y0; y < y1; ++y) {
    const int frameY = frameUnder(y - place.y, frameHeight, place.height);
    std::uint32_t* out = targetRow(target, y) + x0;
    const bool lineRow = dots && (y - place.y) % factor == factor - 1;
    if (frameY == askedFor) {
      // A frame row shown on several target rows is built once and copied.
      if (built && lineRow) {
        dimRow(built, width, out);
      } else if (built) {
        std::memcpy(out, built, static_cast<std::size_t>(width) * sizeof *out);
      }
      continue;
    }
    askedFor = frameY;
    built = nullptr;
    const std::uint32_t* source = rows.row(frameY, part.x, part.x + part.width);
    if (!source) continue;
    if (dots) {
      const int count = width / factor;
      dimRow(source + firstColumn, count, dimmed.data());
      std::uint32_t* row = lineRow ? widened.data() : out;
      interleave(source + firstColumn, dimmed.data(), count, factor, row);
      if (lineRow) dimRow(row, width, out);
      built = row;
      continue;
    } else if (runs) {
      repeatEach(source + firstColumn, width / factor, factor, out);
    } else {
      for (int i = 0; i < width; ++i) out[i] = source[columns[i]];
    }
    built = out;
  }
  return {x0, y0, width, y1 - y0};
}

PixelRect scaleFrame(const FrameView& frame, PixelRect part, PixelRect place,
                     const ScaleTarget& target) {
  return scaleFrameWithLook(frame, part, place, target, PixelLook::Blocks);
}

PixelRect scaleFrameWithLook(const FrameView& frame, PixelRect part, PixelRect place,
                             const ScaleTarget& target, PixelLook look) {
  if (frame.width <= 0 || frame.height <= 0) return {};
  FrameViewRows rows(frame);
  return scaleRows(rows, frame.width, frame.height, part, place, target, look);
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
