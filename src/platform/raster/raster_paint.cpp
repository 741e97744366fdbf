// Paint: a 4-connected scanline fill over spans.
//
// A work item is a span of a row that has just been filled, with the direction
// of the row to examine next. Examining a row finds its runs of fillable pixels
// below (or above) the span, widens each run to its full extent, fills it at once
// and queues it in the same direction; where a run reaches past the span it came
// from, the overhanging part is also queued back the other way. Every pixel is
// filled once and looked at only a few times, the work list lives on the heap and
// holds spans rather than pixels, and runs are found 16 (or 8) pixels at a time, so
// a full-screen fill costs a few memsets of the raster and never deep recursion.

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/raster/raster.hpp"
#include "platform/raster/raster_detail.hpp"

namespace vanto::raster_detail {
namespace {

constexpr int kWidth = Raster::kWidth;
constexpr int kHeight = Raster::kHeight;

// Marks the pixels already filled while paint colour and border differ; no
// palette colour has this value.
constexpr std::uint8_t kFilledMark = 0xFF;

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;

// High bit set in each byte of `word` that equals the byte broadcast in `value`.
constexpr std::uint64_t equalBytes(std::uint64_t word, std::uint64_t value) {
  const std::uint64_t x = word ^ value;
  return ~(((x & kLowBits) + kLowBits) | x) & kHighBits;
}

// The pixels where a fill stops: the border, and whatever is already filled. With
// kSameColour the two are one value and one comparison a pixel does.
template <bool kSameColour>
class Stops {
 public:
  Stops(std::uint8_t border, std::uint8_t filled)
      : border_(border),
        filled_(filled),
        borderWord_(kOnes * border),
        filledWord_(kOnes * filled)
#if defined(__SSE2__)
        ,
        borderVector_(_mm_set1_epi8(static_cast<char>(border))),
        filledVector_(_mm_set1_epi8(static_cast<char>(filled)))
#endif
  {
  }

  bool stops(std::uint8_t p) const {
    return p == border_ || p == filled_;
  }

  // First x in [from, to) whose pixel stops a fill (wantStop) or does not;
  // `to` when there is none.
  int findForward(const std::uint8_t* row, int from, int to, bool wantStop) const {
    int x = from;
#if defined(__SSE2__)
    for (; x + 64 <= to; x += 64) {
      std::uint64_t mask = stopMask64(row + x);
      if (!wantStop) mask = ~mask;
      if (mask != 0) return x + std::countr_zero(mask);
    }
    for (; x + 16 <= to; x += 16) {
      unsigned mask = stopMask16(row + x);
      if (!wantStop) mask = ~mask & 0xFFFFu;
      if (mask != 0) return x + std::countr_zero(mask);
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
      for (; x + 8 <= to; x += 8) {
        std::uint64_t bits = stopBits8(row + x);
        if (!wantStop) bits = ~bits & kHighBits;
        if (bits != 0) return x + std::countr_zero(bits) / 8;
      }
    }
    for (; x < to; ++x) {
      if (stops(row[x]) == wantStop) return x;
    }
    return to;
  }

  // Fills from `from` up to the first pixel that stops the fill and answers where
  // that is (kWidth when the row has none): the search and the fill in one pass.
  int fillForward(std::uint8_t* row, int from) const {
    int x = from;
#if defined(__SSE2__)
    for (; x + 64 <= kWidth; x += 64) {
      if (stopMask64(row + x) != 0) break;
      auto* at = reinterpret_cast<__m128i*>(row + x);
      _mm_storeu_si128(at, filledVector_);
      _mm_storeu_si128(at + 1, filledVector_);
      _mm_storeu_si128(at + 2, filledVector_);
      _mm_storeu_si128(at + 3, filledVector_);
    }
    for (; x + 16 <= kWidth; x += 16) {
      const unsigned mask = stopMask16(row + x);
      if (mask != 0) {
        const int end = x + std::countr_zero(mask);
        std::memset(row + x, filled_, static_cast<std::size_t>(end - x));
        return end;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), filledVector_);
    }
#endif
    const int end = findForward(row, x, kWidth, true);
    std::memset(row + x, filled_, static_cast<std::size_t>(end - x));
    return end;
  }

  // Last x in [0, from] whose pixel stops a fill; -1 when there is none.
  int findStopBackward(const std::uint8_t* row, int from) const {
    int x = from;
#if defined(__SSE2__)
    for (; x - 63 >= 0; x -= 64) {
      const std::uint64_t mask = stopMask64(row + x - 63);
      if (mask != 0) return x - 63 + (63 - std::countl_zero(mask));
    }
    for (; x - 15 >= 0; x -= 16) {
      const unsigned mask = stopMask16(row + x - 15);
      if (mask != 0) return x - 15 + (31 - std::countl_zero(mask));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
      for (; x - 7 >= 0; x -= 8) {
        const std::uint64_t bits = stopBits8(row + x - 7);
        if (bits != 0) return x - 7 + (63 - std::countl_zero(bits)) / 8;
      }
    }
    for (; x >= 0; --x) {
      if (stops(row[x])) return x;
    }
    return -1;
  }

 private:
  std::uint64_t stopBits8(const std::uint8_t* at) const {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (kSameColour) return equalBytes(word, borderWord_);
    return equalBytes(word, borderWord_) | equalBytes(word, filledWord_);
  }

#if defined(__SSE2__)
  unsigned stopMask16(const std::uint8_t* at) const {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i hits = _mm_cmpeq_epi8(pixels, borderVector_);
    if constexpr (!kSameColour) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(pixels, filledVector_));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  }

  std::uint64_t stopMask64(const std::uint8_t* at) const {
    return std::uint64_t{stopMask16(at)} | std::uint64_t{stopMask16(at + 16)} << 16 |
           std::uint64_t{stopMask16(at + 32)} << 32 | std::uint64_t{stopMask16(at + 48)} << 48;
  }
#endif

  std::uint8_t border_;
  std::uint8_t filled_;
  std::uint64_t borderWord_;
  std::uint64_t filledWord_;
#if defined(__SSE2__)
  __m128i borderVector_;
  __m128i filledVector_;
#endif
};

// A filled span [left, right) of row `y`; the row y + dy is to be examined.
struct Span {
  int y;
  int left;
  int right;
  int dy;
};

void replaceMarks(std::uint8_t* pixels, int top, int bottom, std::uint8_t colour) {
  for (int y = top; y <= bottom; ++y) {
    std::uint8_t* row = pixels + y * kWidth;
    int x = 0;
#if defined(__SSE2__)
    const __m128i mark = _mm_set1_epi8(static_cast<char>(kFilledMark));
    const __m128i paint = _mm_set1_epi8(static_cast<char>(colour));
    for (; x + 16 <= kWidth; x += 16) {
      auto* at = reinterpret_cast<__m128i*>(row + x);
      const __m128i v = _mm_loadu_si128(at);
      const __m128i marked = _mm_cmpeq_epi8(v, mark);
      _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(marked, v), _mm_and_si128(marked, paint)));
    }
#endif
    for (; x < kWidth; ++x) {
      if (row[x] == kFilledMark) row[x] = colour;
    }
  }
}

template <bool kSameColour>
void fillFrom(std::uint8_t* pixels, int x, int y, std::uint8_t border, std::uint8_t fill, int& top,
              int& bottom) {
  const Stops<kSameColour> stops(border, fill);
  std::uint8_t* seedRow = pixels + y * kWidth;
  const int seedLeft = x == 0 ? 0 : stops.findStopBackward(seedRow, x - 1) + 1;
  std::memset(seedRow + seedLeft, fill, static_cast<std::size_t>(x - seedLeft));
  const int seedRight = stops.fillForward(seedRow, x);
  top = bottom = y;

  std::vector<Span> work;
  work.reserve(256);
  work.push_back({y, seedLeft, seedRight, 1});
  work.push_back({y, seedLeft, seedRight, -1});
  while (!work.empty()) {
    const Span span = work.back();
    work.pop_back();
    const int ny = span.y + span.dy;
    if (ny < 0 || ny >= kHeight) continue;
    std::uint8_t* row = pixels + ny * kWidth;
    int at = span.left;
    while (true) {
      at = stops.findForward(row, at, span.right, false);
      if (at >= span.right) break;
      // A run that starts at the span's left end may reach further left, one that
      // ends at its right end further right.
      int left = at;
      if (left == span.left && left > 0) {
        left = stops.findStopBackward(row, left - 1) + 1;
        std::memset(row + left, fill, static_cast<std::size_t>(at - left));
      }
      const int right = stops.fillForward(row, at);
      top = std::min(top, ny);
      bottom = std::max(bottom, ny);
      work.push_back({ny, left, right, span.dy});
      // Where the run overhangs the span it came from, the row behind it has not
      // been looked at yet.
      if (left < span.left) work.push_back({ny, left, span.left, -span.dy});
      if (right > span.right) work.push_back({ny, span.right, right, -span.dy});
      at = right;
    }
  }
}

}  // namespace

void paintRegion(std::uint8_t* pixels, int x, int y, std::uint8_t colour, std::uint8_t border) {
  if (pixels[y * kWidth + x] == border) return;
  int top = y;
  int bottom = y;
  // When the paint colour is the border, filled pixels stop the fill by
  // themselves. Otherwise pixels that already have the paint colour must be
  // crossed like any other, so the fill marks what it has done and turns the
  // marks into the paint colour at the end.
  if (colour == border) {
    fillFrom<true>(pixels, x, y, border, colour, top, bottom);
  } else {
    fillFrom<false>(pixels, x, y, border, kFilledMark, top, bottom);
    replaceMarks(pixels, top, bottom, colour);
  }
}

}  // namespace vanto::raster_detail
