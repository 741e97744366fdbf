// The raster's costliest operations, each also given as a multiple of one memset
// of the whole raster measured in the same run ("x_memset"), so the figures
// compare across machines. Goals: a full-screen paint within 4 memsets (with
// either border colour), a full screen of text within 20.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/raster/raster.hpp"

namespace {

using vanto::Raster;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kRasterBytes = static_cast<std::size_t>(Raster::kWidth) * Raster::kHeight;

// Nanoseconds for one memset of the raster: the best of several timed batches.
double memsetNanos() {
  static const double nanos = [] {
    Raster raster;
    double best = 1e18;
    for (int batch = 0; batch < 20; ++batch) {
      constexpr int kReps = 200;
      const auto start = Clock::now();
      for (int i = 0; i < kReps; ++i) {
        std::memset(raster.data(), i & 15, kRasterBytes);
        benchmark::DoNotOptimize(raster.data());
        benchmark::ClobberMemory();
      }
      const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
      best = std::min(best, elapsed.count() / kReps);
    }
    return best;
  }();
  return nanos;
}

// Runs `body` once an iteration and reports its time per iteration as a multiple
// of the memset.
template <typename Body>
void runAgainstMemset(benchmark::State& state, Body&& body) {
  const double baseline = memsetNanos();
  const auto start = Clock::now();
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
  state.counters["x_memset"] = elapsed.count() / static_cast<double>(state.iterations()) / baseline;
}

void MemsetRaster(benchmark::State& state) {
  Raster raster;
  int colour = 0;
  runAgainstMemset(state, [&] {
    std::memset(raster.data(), ++colour & 15, kRasterBytes);
    benchmark::DoNotOptimize(raster.data());
  });
}
BENCHMARK(MemsetRaster);

// Each iteration repaints the whole screen: the colours alternate, so every
// paint starts on a pixel of the other colour and spreads everywhere.
void FullScreenPaint(benchmark::State& state) {
  Raster raster;
  std::uint8_t colour = 1;
  runAgainstMemset(state, [&] {
    colour = colour == 1 ? 2 : 1;
    raster.paint(320, 240, colour, colour);
  });
}
BENCHMARK(FullScreenPaint);

// The same with a border colour other than the paint colour, which the fill must
// track separately.
void FullScreenPaintOtherBorder(benchmark::State& state) {
  Raster raster;
  std::uint8_t colour = 1;
  runAgainstMemset(state, [&] {
    colour = colour == 1 ? 2 : 1;
    raster.paint(320, 240, colour, 15);
  });
}
BENCHMARK(FullScreenPaintOtherBorder);

void OneLargeCircle(benchmark::State& state) {
  Raster raster;
  runAgainstMemset(state, [&] { raster.ellipse(320, 240, 230.0f, 1.0f, 14, std::nullopt); });
}
BENCHMARK(OneLargeCircle);

void ThousandSmallCircles(benchmark::State& state) {
  Raster raster;
  runAgainstMemset(state, [&] {
    for (int i = 0; i < 1000; ++i) {
      raster.ellipse(10 + (i * 37) % 620, 10 + (i * 53) % 460, static_cast<float>(2 + i % 4), 1.0f,
                     static_cast<std::uint8_t>(i & 15), std::nullopt);
    }
  });
}
BENCHMARK(ThousandSmallCircles);

void ThousandSmallArcs(benchmark::State& state) {
  Raster raster;
  runAgainstMemset(state, [&] {
    for (int i = 0; i < 1000; ++i) {
      raster.ellipse(10 + (i * 37) % 620, 10 + (i * 53) % 460, 20.0f, 1.0f,
                     static_cast<std::uint8_t>(i & 15), vanto::ArcAngles{4.71f, 1.57f});
    }
  });
}
BENCHMARK(ThousandSmallArcs);

void FullScreenOfText(benchmark::State& state) {
  Raster raster;
  int shift = 0;
  runAgainstMemset(state, [&] {
    ++shift;
    for (int row = 0; row < Raster::kRows; ++row) {
      for (int column = 0; column < Raster::kColumns; ++column) {
        raster.drawCell(row, column, static_cast<std::uint8_t>(32 + (row + column + shift) % 224),
                        static_cast<std::uint8_t>(1 + (column + shift) % 15));
      }
    }
  });
}
BENCHMARK(FullScreenOfText);

void ScrollTextRow(benchmark::State& state) {
  Raster raster;
  runAgainstMemset(state, [&] { raster.scrollTextRow(); });
}
BENCHMARK(ScrollTextRow);

}  // namespace

BENCHMARK_MAIN();
