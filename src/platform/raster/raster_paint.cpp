// Paint: a 4-connected scanline fill over spans.
//
// A work item is a span of a row that has just been filled, with the direction
// of the row to examine next. Examining a row finds its runs of fillable pixels
// below (or above) the span, widens each run to its full extent, fills it at once
// and queues it in the same direction; where a run reaches past the span it came
// from, the overhanging part is also queued back the other way. Every pixel is
// filled once and looked at only a few times, the work list lives on the heap and
// holds spans rather than pixels, and the border is searched for 64 (or 16, or 8)
// pixels at a time, so a full-screen fill costs a few memsets of the raster and
// never deep recursion.
//
// A fill stops at the border and at what it has already filled. When the paint
// colour is the border colour, filled pixels are border pixels and the one test
// does both. Otherwise pixels that already have the paint colour must be crossed
// like any other, so the fill keeps, for each row, the runs it has filled there
// (few in any picture), and paints the colour at once.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the compiler can build code for AVX2 beside the baseline, long runs are
// searched and filled 32 pixels a vector on processors that have it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VANTO_PAINT_AVX2 1
#endif

#include "platform/raster/raster.hpp"
#include "platform/raster/raster_detail.hpp"

namespace vanto::raster_detail {
namespace {

constexpr int kWidth = Raster::kWidth;
constexpr int kHeight = Raster::kHeight;

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;

// High bit set in each byte of `word` that equals the byte broadcast in `value`.
constexpr std::uint64_t equalBytes(std::uint64_t word, std::uint64_t value) {
  const std::uint64_t x = word ^ value;
  return ~(((x & kLowBits) + kLowBits) | x) & kHighBits;
}

#if defined(VANTO_PAINT_AVX2)
const bool kHasAvx2 = __builtin_cpu_supports("avx2");

// Fills whole 64-pixel blocks from x up to `limit` while none of their pixels is
// the border, and answers where it stopped: at the first block that holds a
// border pixel, or where fewer than 64 pixels are left.
__attribute__((target("avx2"))) int fillBlocksAvx2(std::uint8_t* row, int x, int limit,
                                                   std::uint8_t border, std::uint8_t colour) {
  const __m256i borderVector = _mm256_set1_epi8(static_cast<char>(border));
  const __m256i colourVector = _mm256_set1_epi8(static_cast<char>(colour));
  for (; x + 64 <= limit; x += 64) {
    auto* at = reinterpret_cast<__m256i*>(row + x);
    const __m256i hits =
        _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(at), borderVector),
                        _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 1), borderVector));
    if (!_mm256_testz_si256(hits, hits)) break;
    _mm256_storeu_si256(at, colourVector);
    _mm256_storeu_si256(at + 1, colourVector);
  }
  return x;
}
#endif

// Searches for the border colour in a row, and fills up to it.
class BorderSearch {
 public:
  BorderSearch(std::uint8_t border, std::uint8_t colour)
      : border_(border),
        colour_(colour),
        borderWord_(kOnes * border)
#if defined(__SSE2__)
        ,
        borderVector_(_mm_set1_epi8(static_cast<char>(border))),
        colourVector_(_mm_set1_epi8(static_cast<char>(colour)))
#endif
  {
  }

  // First x in [from, to) whose pixel is the border (wantBorder) or is not;
  // `to` when there is none.
  int forward(const std::uint8_t* row, int from, int to, bool wantBorder) const {
    int x = from;
    // Most searches end on their first pixel.
    if (x < to && (row[x] == border_) == wantBorder) return x;
#if defined(__SSE2__)
    for (; x + 64 <= to; x += 64) {
      std::uint64_t mask = mask64(row + x);
      if (!wantBorder) mask = ~mask;
      if (mask != 0) return x + std::countr_zero(mask);
    }
    for (; x + 16 <= to; x += 16) {
      unsigned mask = mask16(row + x);
      if (!wantBorder) mask = ~mask & 0xFFFFu;
      if (mask != 0) return x + std::countr_zero(mask);
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
      for (; x + 8 <= to; x += 8) {
        std::uint64_t bits = bits8(row + x);
        if (!wantBorder) bits = ~bits & kHighBits;
        if (bits != 0) return x + std::countr_zero(bits) / 8;
      }
    }
    for (; x < to; ++x) {
      if ((row[x] == border_) == wantBorder) return x;
    }
    return to;
  }

  // Last x in [0, from] whose pixel is the border; -1 when there is none.
  int backward(const std::uint8_t* row, int from) const {
    int x = from;
#if defined(__SSE2__)
    for (; x - 63 >= 0; x -= 64) {
      const std::uint64_t mask = mask64(row + x - 63);
      if (mask != 0) return x - 63 + (63 - std::countl_zero(mask));
    }
    for (; x - 15 >= 0; x -= 16) {
      const unsigned mask = mask16(row + x - 15);
      if (mask != 0) return x - 15 + (31 - std::countl_zero(mask));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
      for (; x - 7 >= 0; x -= 8) {
        const std::uint64_t bits = bits8(row + x - 7);
        if (bits != 0) return x - 7 + (63 - std::countl_zero(bits)) / 8;
      }
    }
    for (; x >= 0; --x) {
      if (row[x] == border_) return x;
    }
    return -1;
  }

  // Fills from `from` up to the first border pixel before `limit` and answers
  // where that is (`limit` when there is none): the search and the fill in one
  // pass.
  int fillForward(std::uint8_t* row, int from, int limit) const {
    int x = from;
#if defined(VANTO_PAINT_AVX2)
    if (kHasAvx2) x = fillBlocksAvx2(row, x, limit, border_, colour_);
#endif
#if defined(__SSE2__)
    for (; x + 64 <= limit; x += 64) {
      if (any64(row + x)) break;
      auto* at = reinterpret_cast<__m128i*>(row + x);
      _mm_storeu_si128(at, colourVector_);
      _mm_storeu_si128(at + 1, colourVector_);
      _mm_storeu_si128(at + 2, colourVector_);
      _mm_storeu_si128(at + 3, colourVector_);
    }
#endif
    const int end = forward(row, x, limit, true);
    if (end > x) std::memset(row + x, colour_, static_cast<std::size_t>(end - x));
    return end;
  }

  void fill(std::uint8_t* row, int from, int to) const {
    std::memset(row + from, colour_, static_cast<std::size_t>(to - from));
  }

 private:
  std::uint64_t bits8(const std::uint8_t* at) const {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return equalBytes(word, borderWord_);
  }

#if defined(__SSE2__)
  __m128i hits16(const std::uint8_t* at) const {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), borderVector_);
  }

  unsigned mask16(const std::uint8_t* at) const {
    return static_cast<unsigned>(_mm_movemask_epi8(hits16(at)));
  }

  std::uint64_t mask64(const std::uint8_t* at) const {
    return std::uint64_t{mask16(at)} | std::uint64_t{mask16(at + 16)} << 16 |
           std::uint64_t{mask16(at + 32)} << 32 | std::uint64_t{mask16(at + 48)} << 48;
  }

  // Whether any of the 64 pixels from `at` is the border: one test for all.
  bool any64(const std::uint8_t* at) const {
    const __m128i hits = _mm_or_si128(_mm_or_si128(hits16(at), hits16(at + 16)),
                                      _mm_or_si128(hits16(at + 32), hits16(at + 48)));
    return _mm_movemask_epi8(hits) != 0;
  }
#endif

  std::uint8_t border_;
  std::uint8_t colour_;
  std::uint64_t borderWord_;
#if defined(__SSE2__)
  __m128i borderVector_;
  __m128i colourVector_;
#endif
};

// Where a fill stops when the paint colour is the border: at border pixels,
// which is what it leaves behind.
class BorderOnly {
 public:
  BorderOnly(std::uint8_t border, std::uint8_t colour) : search_(border, colour) {}

  // First x in [from, to) the fill may enter; `to` when there is none.
  int findOpen(std::uint8_t* pixels, int y, int from, int to) {
    return search_.forward(pixels + y * kWidth, from, to, false);
  }
  // Last x in [0, from] where the fill stops; -1 when there is none.
  int findStopBackward(std::uint8_t* pixels, int y, int from) {
    return search_.backward(pixels + y * kWidth, from);
  }
  // Fills from `from` to the next stop and answers where that is.
  int fillForward(std::uint8_t* pixels, int y, int from) {
    return search_.fillForward(pixels + y * kWidth, from, kWidth);
  }
  // Fills [from, to), which holds no stop.
  void fill(std::uint8_t* pixels, int y, int from, int to) {
    search_.fill(pixels + y * kWidth, from, to);
  }
  void finish(int, int) {}

 private:
  BorderSearch search_;
};

// Where a fill stops when the paint colour differs from the border: at border
// pixels and at the runs it has filled, which it keeps row by row.
class BorderAndFilled {
 public:
  BorderAndFilled(std::uint8_t border, std::uint8_t colour)
      : search_(border, colour), rows_(keptRows()) {}

  int findOpen(std::uint8_t* pixels, int y, int from, int to) {
    const Runs& runs = rows_[y];
    const std::uint8_t* row = pixels + y * kWidth;
    if (from >= to) return to;
    if (runs.empty()) return search_.forward(row, from, to, false);
    int x = from;
    auto run = firstEndingAfter(runs, x);
    while (x < to) {
      if (run != runs.end() && run->first <= x) {  // x lies in a filled run
        x = run->second;
        ++run;
        continue;
      }
      const int limit = run == runs.end() ? to : std::min(to, run->first);
      const int open = search_.forward(row, x, limit, false);
      if (open < limit) return open;
      x = limit;
    }
    return to;
  }

  int findStopBackward(std::uint8_t* pixels, int y, int from) {
    const Runs& runs = rows_[y];
    // The last filled pixel at or before `from`.
    auto run = firstEndingAfter(runs, from);
    int filled = -1;
    if (run != runs.end() && run->first <= from) {
      filled = from;
    } else if (run != runs.begin()) {
      filled = std::prev(run)->second - 1;
    }
    if (filled == from) return from;
    const int border = search_.backward(pixels + y * kWidth, from);
    return std::max(border, filled);
  }

  int fillForward(std::uint8_t* pixels, int y, int from) {
    Runs& runs = rows_[y];
    auto run = firstEndingAfter(runs, from);
    const int limit = run == runs.end() ? kWidth : run->first;
    const int end = search_.fillForward(pixels + y * kWidth, from, limit);
    addRun(runs, from, end);
    return end;
  }

  void fill(std::uint8_t* pixels, int y, int from, int to) {
    if (from >= to) return;
    search_.fill(pixels + y * kWidth, from, to);
    addRun(rows_[y], from, to);
  }

  // Leaves the rows empty for the next fill.
  void finish(int top, int bottom) {
    for (int y = top; y <= bottom; ++y) rows_[y].clear();
  }

 private:
  using Runs = std::vector<std::pair<int, int>>;  // [first, second), sorted, apart

  static Runs::const_iterator firstEndingAfter(const Runs& runs, int x) {
    return std::upper_bound(runs.begin(), runs.end(), x,
                            [](int at, const std::pair<int, int>& run) { return at < run.second; });
  }

  // Adds [from, to), which overlaps no run, joining the runs it touches.
  static void addRun(Runs& runs, int from, int to) {
    // Most often the row has none yet, or the new run extends its last one.
    if (runs.empty() || runs.back().second < from) {
      runs.emplace_back(from, to);
    } else if (runs.back().second == from) {
      runs.back().second = to;
    } else {
      insertRun(runs, from, to);
    }
  }

  [[gnu::noinline]] static void insertRun(Runs& runs, int from, int to) {
    auto after =
        std::lower_bound(runs.begin(), runs.end(), from,
                         [](const std::pair<int, int>& run, int at) { return run.first < at; });
    const bool joinsBefore = after != runs.begin() && std::prev(after)->second == from;
    const bool joinsAfter = after != runs.end() && after->first == to;
    if (joinsBefore && joinsAfter) {
      std::prev(after)->second = after->second;
      runs.erase(after);
    } else if (joinsBefore) {
      std::prev(after)->second = to;
    } else if (joinsAfter) {
      after->first = from;
    } else {
      runs.insert(after, {from, to});
    }
  }

  // The rows' runs are kept from fill to fill (left empty), so that each row
  // keeps the room it once needed.
  static std::array<Runs, kHeight>& keptRows() {
    thread_local std::array<Runs, kHeight> rows;
    return rows;
  }

  BorderSearch search_;
  std::array<Runs, kHeight>& rows_;
};

// A filled span [left, right) of row `y`; the row y + dy is to be examined.
struct Span {
  int y;
  int left;
  int right;
  int dy;
};

// The spans still to examine, last in first out. Pushing and popping stay inline:
// a full-screen fill does one of each a row.
class SpanStack {
 public:
  SpanStack() : spans_(256) {}
  bool empty() const { return size_ == 0; }
  Span pop() { return spans_[--size_]; }
  void push(const Span& span) {
    if (size_ == spans_.size()) spans_.resize(spans_.size() * 2);
    spans_[size_++] = span;
  }

 private:
  std::vector<Span> spans_;
  std::size_t size_ = 0;
};

template <typename Stops>
void fillFrom(std::uint8_t* pixels, int x, int y, std::uint8_t border, std::uint8_t colour) {
  Stops stops(border, colour);
  const int seedLeft = x == 0 ? 0 : stops.findStopBackward(pixels, y, x - 1) + 1;
  stops.fill(pixels, y, seedLeft, x);
  const int seedRight = stops.fillForward(pixels, y, x);
  int top = y;
  int bottom = y;

  SpanStack work;
  work.push({y, seedLeft, seedRight, 1});
  work.push({y, seedLeft, seedRight, -1});
  while (!work.empty()) {
    const Span span = work.pop();
    const int ny = span.y + span.dy;
    if (ny < 0 || ny >= kHeight) continue;
    // The row after this one in the same direction is most often the next to
    // be examined: its first pixels are fetched while this one is filled.
    if (const int after = ny + span.dy; after >= 0 && after < kHeight) {
      __builtin_prefetch(pixels + after * kWidth + span.left);
    }
    for (int at = span.left; at < span.right;) {
      at = stops.findOpen(pixels, ny, at, span.right);
      if (at >= span.right) break;
      // A run that starts at the span's left end may reach further left, one that
      // ends at its right end further right.
      int left = at;
      if (left == span.left && left > 0) {
        left = stops.findStopBackward(pixels, ny, left - 1) + 1;
        stops.fill(pixels, ny, left, at);
      }
      const int right = stops.fillForward(pixels, ny, at);
      top = std::min(top, ny);
      bottom = std::max(bottom, ny);
      work.push({ny, left, right, span.dy});
      // Where the run overhangs the span it came from, the row behind it has not
      // been looked at yet.
      if (left < span.left) work.push({ny, left, span.left, -span.dy});
      if (right > span.right) work.push({ny, span.right, right, -span.dy});
      at = right;
    }
  }
  stops.finish(top, bottom);
}

}  // namespace

void paintRegion(std::uint8_t* pixels, int x, int y, std::uint8_t colour, std::uint8_t border) {
  if (pixels[y * kWidth + x] == border) return;
  if (colour == border) {
    fillFrom<BorderOnly>(pixels, x, y, border, colour);
  } else {
    fillFrom<BorderAndFilled>(pixels, x, y, border, colour);
  }
}

}  // namespace vanto::raster_detail
