// The raster's costliest operations, each also given as a multiple of one memset
// of the whole raster measured in the same run ("x_memset"), so the figures
// compare across machines. Goals: a full-screen paint within 4 memsets (with
// either border colour), a full screen of text within 20.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/raster/raster.hpp"

namespace {

using vanto::Raster;
// The thread's own CPU time: on a busy machine the wall clock also counts the
// time other programs had the core, and the ratios would say more about them.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(duration(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec));
  }
};

constexpr std::size_t kRasterBytes = static_cast<std::size_t>(Raster::kWidth) * Raster::kHeight;

// Nanoseconds for one run of `body`: the best of batches. With `memsetToo`, the
// batches alternate with batches of memsets of the raster, so that both meet the
// same machine (its other load, its caches), and the answer is the ratio.
template <typename Body>
double bestBatches(Body& body, int reps) {
  double best = 1e18;
  for (int batch = 0; batch < 15; ++batch) {
    const auto start = Clock::now();
    for (int i = 0; i < reps; ++i) {
      body();
      benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    best = std::min(best, elapsed.count() / reps);
  }
  return best;
}

// Runs `body` once an iteration, and reports it as a multiple of one memset of
// the raster ("x_memset"): the best of batches of each, measured by turns.
template <typename Body>
void runAgainstMemset(benchmark::State& state, Body&& body) {
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
  Raster scratch;
  int colour = 0;
  auto memsetOnce = [&] {
    std::memset(scratch.data(), ++colour & 15, kRasterBytes);
    benchmark::DoNotOptimize(scratch.data());
  };
  double bodyBest = 1e18, memsetBest = 1e18;
  for (int round = 0; round < 4; ++round) {
    memsetBest = std::min(memsetBest, bestBatches(memsetOnce, 100));
    bodyBest = std::min(bodyBest, bestBatches(body, 20));
  }
  state.counters["x_memset"] = bodyBest / memsetBest;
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
