#include "platform/media/frame_scaler.hpp"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define DOTS_EIGHT_AT_A_TIME 1
#endif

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

// Each of `count` pixels `factor` times over.
inline void repeatOf(const std::uint32_t* __restrict in, int count, int factor,
                     std::uint32_t* __restrict out) {
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < factor; ++k) out[i * factor + k] = in[i];
  }
}

// The same, a loop of its own for each factor a window commonly shows, so that
// the compiler knows the run's length.
template <int kFactor>
void repeatBy(const std::uint32_t* __restrict in, int count, std::uint32_t* __restrict out) {
  repeatOf(in, count, kFactor, out);
}

#if defined(__SSE2__)
// Lane l of the `part`th vector of four pixels out, when four pixels in are
// each repeated kFactor times, is pixel (4 * part + l) / kFactor of them.
template <int kFactor, int kPart>
constexpr int kLanes = ((4 * kPart + 3) / kFactor) << 6 | ((4 * kPart + 2) / kFactor) << 4 |
                       ((4 * kPart + 1) / kFactor) << 2 | (4 * kPart) / kFactor;

template <int kFactor, int... kParts>
inline void repeatFour(__m128i four, std::uint32_t* out, std::integer_sequence<int, kParts...>) {
  (_mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * kParts),
                    _mm_shuffle_epi32(four, (kLanes<kFactor, kParts>))),
   ...);
}

// The same four pixels at a time, each vector out one shuffle of the four in:
// the compiler makes no such code of the plain loop by itself, and the
// shuffles keep the stores whole, which is what a row of the window costs.
template <int kFactor>
void repeatByFours(const std::uint32_t* __restrict in, int count, std::uint32_t* __restrict out) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    repeatFour<kFactor>(four, out + i * kFactor, std::make_integer_sequence<int, kFactor>{});
  }
  repeatBy<kFactor>(in + i, count - i, out + i * kFactor);
}
#else
template <int kFactor>
void repeatByFours(const std::uint32_t* __restrict in, int count, std::uint32_t* __restrict out) {
  repeatBy<kFactor>(in, count, out);
}
#endif

void repeatEach(const std::uint32_t* in, int count, int factor, std::uint32_t* out) {
  switch (factor) {
    case 1:
      std::memcpy(out, in, static_cast<std::size_t>(count) * sizeof *out);
      return;
    case 2:
      return repeatByFours<2>(in, count, out);
    case 3:
      return repeatByFours<3>(in, count, out);
    case 4:
      return repeatByFours<4>(in, count, out);
    case 5:
      return repeatByFours<5>(in, count, out);
    case 6:
      return repeatByFours<6>(in, count, out);
    default:
      return repeatOf(in, count, factor, out);
  }
}

// Three quarters of each 8-bit channel, whatever their order in the pixel.
inline std::uint32_t dimmed(std::uint32_t pixel) {
  return ((pixel >> 1) & 0x7F7F7F7Fu) + ((pixel >> 2) & 0x3F3F3F3Fu);
}

// Each of `count` pixels `factor` times over, the last of each run dimmed: a
// row of the dot matrix, whose line between columns is its pixels dimmed; and
// where `line` is given, the same row dimmed there, the dot matrix's line
// between rows, whose crossings with the line between columns are dimmed
// twice.
inline void dotsOf(const std::uint32_t* __restrict in, int count, int factor,
                   std::uint32_t* __restrict out, std::uint32_t* __restrict line) {
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < factor - 1; ++k) out[i * factor + k] = in[i];
    out[i * factor + factor - 1] = dimmed(in[i]);
  }
  if (!line) return;
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < factor - 1; ++k) line[i * factor + k] = dimmed(in[i]);
    line[i * factor + factor - 1] = dimmed(dimmed(in[i]));
  }
}

// The same, a loop of its own for each common factor, as repeatBy.
template <int kFactor>
void dotsBy(const std::uint32_t* __restrict in, int count, std::uint32_t* __restrict out,
            std::uint32_t* __restrict line) {
  dotsOf(in, count, kFactor, out, line);
}

#if defined(__SSE2__)
// The same as dimmed, four pixels at once: the two parts of a channel sum to
// 190 at most, so no channel carries into the next.
inline __m128i dimmedFour(__m128i four) {
  return _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(four, 1), _mm_set1_epi32(0x7F7F7F7F)),
                       _mm_and_si128(_mm_srli_epi32(four, 2), _mm_set1_epi32(0x3F3F3F3F)));
}

// Four pixels in and their four line pixels, paired as a0 l0 a1 l1 | a2 l2 a3
// l3 in two vectors: lane l of the `part`th vector out takes pair element
// kPaired of them, the line pixel at each run's last column.
template <int kFactor>
constexpr int paired(int part, int lane) {
  const int g = 4 * part + lane;
  return 2 * (g / kFactor) + (g % kFactor == kFactor - 1 ? 1 : 0);
}

template <int a, int b, int c, int d>
constexpr int kShuffle = d << 6 | c << 4 | b << 2 | a;

// Each vector out is one shuffle of the pairs: within the first vector, within
// the second, or two lanes of each, which are all the common factors need.
template <int kFactor, int kPart>
inline void dotsPart(__m128i low, __m128i high, std::uint32_t* out) {
  constexpr int a = paired<kFactor>(kPart, 0), b = paired<kFactor>(kPart, 1);
  constexpr int c = paired<kFactor>(kPart, 2), d = paired<kFactor>(kPart, 3);
  __m128i v;
  if constexpr (d < 4) {
    v = _mm_shuffle_epi32(low, (kShuffle<a, b, c, d>));
  } else if constexpr (a >= 4) {
    v = _mm_shuffle_epi32(high, (kShuffle<a - 4, b - 4, c - 4, d - 4>));
  } else {
    static_assert(b < 4 && c >= 4, "two lanes of each vector of pairs");
    v = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(low), _mm_castsi128_ps(high),
                                        (kShuffle<a, b, c - 4, d - 4>)));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * kPart), v);
}

// Four pixels and their line pixels widened into `out`, and where `line` is
// given, the line pixels and theirs into it.
template <int kFactor, int... kParts>
inline void dotsFour(__m128i four, std::uint32_t* out, std::uint32_t* line,
                     std::integer_sequence<int, kParts...>) {
  const __m128i lastFour = dimmedFour(four);
  const __m128i low = _mm_unpacklo_epi32(four, lastFour);
  const __m128i high = _mm_unpackhi_epi32(four, lastFour);
  (dotsPart<kFactor, kParts>(low, high, out), ...);
  if (!line) return;
  const __m128i crossings = dimmedFour(lastFour);
  const __m128i lineLow = _mm_unpacklo_epi32(lastFour, crossings);
  const __m128i lineHigh = _mm_unpackhi_epi32(lastFour, crossings);
  (dotsPart<kFactor, kParts>(lineLow, lineHigh, line), ...);
}

// The same four pixels at a time, as repeatByFours: the four pixels in are
// dimmed in the register they were loaded into and paired with their line
// pixels, each vector out one shuffle of the pairs.
template <int kFactor>
void dotsByFours(const std::uint32_t* __restrict in, int count, std::uint32_t* __restrict out,
                 std::uint32_t* __restrict line) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    dotsFour<kFactor>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), out + i * kFactor,
                      line ? line + i * kFactor : nullptr,
                      std::make_integer_sequence<int, kFactor>{});
  }
  dotsBy<kFactor>(in + i, count - i, out + i * kFactor, line ? line + i * kFactor : nullptr);
}
#else
template <int kFactor>
void dotsByFours(const std::uint32_t* __restrict in, int count, std::uint32_t* __restrict out,
                 std::uint32_t* __restrict line) {
  dotsBy<kFactor>(in, count, out, line);
}
#endif

#if defined(DOTS_EIGHT_AT_A_TIME)
// On the machines with AVX2 the dot matrix's rows are widened eight pixels at
// a time: each vector of a window's row is one permute of the eight pixels in
// and one of them dimmed (or of them dimmed and dimmed twice), blended at the
// runs' last columns, the permute of the dimmed shared by both rows. Fewer
// operations a window pixel than four at a time, so that the dots cost about
// what the plain blocks' rows do.
template <int kFactor>
constexpr int eighthLane(int part, int lane) {
  return (8 * part + lane) / kFactor;
}

// The lanes of the `part`th vector out at a run's last column, as a blend's
// mask: a constant of its own, so that a build without optimisation hands the
// blend an immediate too.
template <int kFactor>
constexpr int lastColumnLanes(int part) {
  int mask = 0;
  for (int lane = 0; lane < 8; ++lane) {
    if ((8 * part + lane) % kFactor == kFactor - 1) mask |= 1 << lane;
  }
  return mask;
}

template <int kFactor, int kPart>
constexpr int kLastColumnLanes = lastColumnLanes<kFactor>(kPart);

__attribute__((target("avx2"))) inline __m256i dimmedEight(__m256i eight) {
  return _mm256_add_epi32(
      _mm256_and_si256(_mm256_srli_epi32(eight, 1), _mm256_set1_epi32(0x7F7F7F7F)),
      _mm256_and_si256(_mm256_srli_epi32(eight, 2), _mm256_set1_epi32(0x3F3F3F3F)));
}

template <int kFactor, int kPart, bool kWithLine>
__attribute__((target("avx2"))) inline void dotsEighth(__m256i eight, __m256i lastEight,
                                                       __m256i crossings, std::uint32_t* out,
                                                       std::uint32_t* line) {
  const __m256i lanes = _mm256_setr_epi32(
      eighthLane<kFactor>(kPart, 0), eighthLane<kFactor>(kPart, 1), eighthLane<kFactor>(kPart, 2),
      eighthLane<kFactor>(kPart, 3), eighthLane<kFactor>(kPart, 4), eighthLane<kFactor>(kPart, 5),
      eighthLane<kFactor>(kPart, 6), eighthLane<kFactor>(kPart, 7));
  const __m256i last = _mm256_permutevar8x32_epi32(lastEight, lanes);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * kPart),
                      _mm256_blend_epi32(_mm256_permutevar8x32_epi32(eight, lanes), last,
                                         (kLastColumnLanes<kFactor, kPart>)));
  if constexpr (kWithLine) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + 8 * kPart),
                        _mm256_blend_epi32(last, _mm256_permutevar8x32_epi32(crossings, lanes),
                                           (kLastColumnLanes<kFactor, kPart>)));
  }
}

template <int kFactor, bool kWithLine, int... kParts>
__attribute__((target("avx2"))) int dotsByEights(const std::uint32_t* __restrict in, int count,
                                                 std::uint32_t* __restrict out,
                                                 std::uint32_t* __restrict line,
                                                 std::integer_sequence<int, kParts...>) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i lastEight = dimmedEight(eight);
    const __m256i crossings = kWithLine ? dimmedEight(lastEight) : lastEight;
    (dotsEighth<kFactor, kParts, kWithLine>(eight, lastEight, crossings, out + i * kFactor,
                                            kWithLine ? line + i * kFactor : nullptr),
     ...);
  }
  return i;
}

const bool kEightAtATime = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

template <int kFactor>
void dotsByWidest(const std::uint32_t* __restrict in, int count, std::uint32_t* __restrict out,
                  std::uint32_t* __restrict line) {
  int done = 0;
#if defined(DOTS_EIGHT_AT_A_TIME)
  if (kEightAtATime) {
    constexpr auto parts = std::make_integer_sequence<int, kFactor>{};
    done = line ? dotsByEights<kFactor, true>(in, count, out, line, parts)
                : dotsByEights<kFactor, false>(in, count, out, line, parts);
  }
#endif
  dotsByFours<kFactor>(in + done, count - done, out + done * kFactor,
                       line ? line + done * kFactor : nullptr);
}

// A row of the dot matrix, and where `line` is given its line between rows.
void widenDots(const std::uint32_t* in, int count, int factor, std::uint32_t* out,
               std::uint32_t* line) {
  switch (factor) {
    case 3:
      return dotsByWidest<3>(in, count, out, line);
    case 4:
      return dotsByWidest<4>(in, count, out, line);
    case 5:
      return dotsByWidest<5>(in, count, out, line);
    case 6:
      return dotsByWidest<6>(in, count, out, line);
    default:
      return dotsOf(in, count, factor, out, line);
  }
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

  // The dot matrix's row of pixels is the frame's row widened with its line
  // between columns dimmed on the way, and its line between rows is made in
  // the same pass from the same registers, as soon as the block's first row
  // is: it costs then about what the copy of a row does that the plain blocks
  // make there.
  int askedFor = -1;
  const std::uint32_t* source = nullptr;
  const std::uint32_t* built = nullptr;      // the frame row's target row, made
  const std::uint32_t* builtLine = nullptr;  // its line between rows, made
  // A block cut by the target's top may start on its line row: its widened
  // row is then made here, off the target.
  std::vector<std::uint32_t> offTarget;
  for (int y = y0; y < y1; ++y) {
    const int frameY = frameUnder(y - place.y, frameHeight, place.height);
    std::uint32_t* out = targetRow(target, y) + x0;
    if (frameY != askedFor) {
      askedFor = frameY;
      built = builtLine = nullptr;
      source = rows.row(frameY, part.x, part.x + part.width);
    }
    if (!source) continue;
    // A frame row shown on several target rows is made once and copied.
    const bool lineRow = dots && (y - place.y) % factor == factor - 1;
    const std::uint32_t*& made = lineRow ? builtLine : built;
    if (made == out) continue;
    if (made) {
      std::memcpy(out, made, static_cast<std::size_t>(width) * sizeof *out);
      continue;
    }
    if (lineRow) {
      offTarget.resize(static_cast<std::size_t>(width));
      widenDots(source + firstColumn, width / factor, factor, offTarget.data(), out);
      built = offTarget.data();
    } else if (dots) {
      // The block's line row, unless the target ends before it.
      const int lineY = y + factor - 1 - (y - place.y) % factor;
      std::uint32_t* line = lineY < y1 ? targetRow(target, lineY) + x0 : nullptr;
      widenDots(source + firstColumn, width / factor, factor, out, line);
      builtLine = line;
    } else if (runs) {
      repeatEach(source + firstColumn, width / factor, factor, out);
    } else {
      for (int i = 0; i < width; ++i) out[i] = source[columns[i]];
    }
    made = out;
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
