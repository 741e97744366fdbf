// Paint: a 4-connected scanline fill over spans.
//
// Each seed grows into the widest run of fillable pixels on its row; the run is
// filled at once and the rows above and below are scanned over the same columns
// for runs to seed next. The work list holds spans, not pixels, and lives on the
// heap, so a full-screen fill needs neither deep recursion nor an allocation a
// pixel. Runs are found eight pixels at a time.

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/raster.hpp"
#include "platform/raster_detail.hpp"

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

// The pixels where a fill stops: the border, and whatever is already filled.
class Stops {
 public:
  Stops(std::uint8_t border, std::uint8_t filled)
      : border_(border),
        filled_(filled),
        borderWord_(kOnes * border),
        filledWord_(kOnes * filled) {}

  bool stops(std::uint8_t p) const { return p == border_ || p == filled_; }

  // High bit set in each byte of the 8 pixels at `row + x` that stops a fill.
  std::uint64_t stopBits(const std::uint8_t* at) const {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return equalBytes(word, borderWord_) | equalBytes(word, filledWord_);
  }

  // First x in [from, to) whose pixel stops (wantStop) or does not stop a fill;
  // `to` when there is none.
  int findForward(const std::uint8_t* row, int from, int to, bool wantStop) const {
    int x = from;
    if constexpr (std::endian::native == std::endian::little) {
      for (; x + 8 <= to; x += 8) {
        std::uint64_t bits = stopBits(row + x);
        if (!wantStop) bits = ~bits & kHighBits;
        if (bits != 0) return x + std::countr_zero(bits) / 8;
      }
    }
    for (; x < to; ++x) {
      if (stops(row[x]) == wantStop) return x;
    }
    return to;
  }

  // Last x in [0, from] whose pixel stops a fill; -1 when there is none.
  int findStopBackward(const std::uint8_t* row, int from) const {
    int x = from;
    if constexpr (std::endian::native == std::endian::little) {
      for (; x - 7 >= 0; x -= 8) {
        const std::uint64_t bits = stopBits(row + x - 7);
        if (bits != 0) return x - 7 + (63 - std::countl_zero(bits)) / 8;
      }
    }
    for (; x >= 0; --x) {
      if (stops(row[x])) return x;
    }
    return -1;
  }

 private:
  std::uint8_t border_;
  std::uint8_t filled_;
  std::uint64_t borderWord_;
  std::uint64_t filledWord_;
};

struct Seed {
  int x;
  int y;
};

}  // namespace

void paintRegion(std::uint8_t* pixels, int x, int y, std::uint8_t colour, std::uint8_t border) {
  if (pixels[y * kWidth + x] == border) return;
  // When the paint colour is the border, filled pixels stop the fill by
  // themselves. Otherwise pixels that already have the paint colour must be
  // crossed like any other, so the fill marks what it has done and turns the
  // marks into the paint colour at the end.
  const std::uint8_t fill = colour == border ? colour : kFilledMark;
  const Stops stops(border, fill);

  int top = y;
  int bottom = y;
  std::vector<Seed> seeds;
  seeds.reserve(256);
  seeds.push_back({x, y});
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    std::uint8_t* row = pixels + seed.y * kWidth;
    if (stops.stops(row[seed.x])) continue;
    const int left = seed.x == 0 ? 0 : stops.findStopBackward(row, seed.x - 1) + 1;
    const int right = stops.findForward(row, seed.x, kWidth, true);  // one past the run
    std::memset(row + left, fill, static_cast<std::size_t>(right - left));
    top = std::min(top, seed.y);
    bottom = std::max(bottom, seed.y);
    for (const int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      const std::uint8_t* next = pixels + ny * kWidth;
      int at = left;
      while (true) {
        at = stops.findForward(next, at, right, false);
        if (at >= right) break;
        seeds.push_back({at, ny});
        at = stops.findForward(next, at, right, true);
      }
    }
  }

  if (fill != colour) {
    for (int row = top; row <= bottom; ++row) {
      std::uint8_t* p = pixels + row * kWidth;
      for (int column = 0; column < kWidth; ++column) {
        if (p[column] == kFilledMark) p[column] = colour;
      }
    }
  }
}

}  // namespace vanto::raster_detail
