// The game window's scaler: a whole 320x200 frame scaled by 3 and by 5 as
// plain blocks and as the dot matrix, the dot matrix also as a multiple of the
// blocks measured by turns in the same run ("x_blocks"). Goal: the dot matrix
// within 1.1 of the blocks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/media/frame_scaler.hpp"

namespace {

// The thread's own CPU time, so that other programs' time is not counted.
double cpuNs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

constexpr int kWidth = 320;
constexpr int kHeight = 200;

struct Scaling {
  explicit Scaling(int factor)
      : frame(static_cast<std::size_t>(kWidth) * kHeight),
        target(static_cast<std::size_t>(kWidth) * factor * kHeight * factor),
        place{0, 0, kWidth * factor, kHeight * factor} {
    for (std::size_t i = 0; i < frame.size(); ++i)
      frame[i] = static_cast<std::uint32_t>(i * 2654435761u);
  }
  void run(media::PixelLook look) {
    const media::ScaleTarget out{target.data(), place.width * 4, place.width, place.height};
    media::scaleFrameWithLook({frame.data(), kWidth, kHeight}, {0, 0, kWidth, kHeight}, place, out,
                              look);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  std::vector<std::uint32_t> frame;
  std::vector<std::uint32_t> target;
  media::PixelRect place;
};

double bestOf(Scaling& scaling, media::PixelLook look) {
  double best = 1e18;
  for (int batch = 0; batch < 10; ++batch) {
    const double start = cpuNs();
    for (int i = 0; i < 20; ++i) scaling.run(look);
    best = std::min(best, (cpuNs() - start) / 20);
  }
  return best;
}

void Scale(benchmark::State& state, media::PixelLook look) {
  Scaling scaling(static_cast<int>(state.range(0)));
  for (auto _ : state) scaling.run(look);
  double blocks = 1e18, dots = 1e18;
  for (int round = 0; round < 4; ++round) {
    blocks = std::min(blocks, bestOf(scaling, media::PixelLook::Blocks));
    dots = std::min(dots, bestOf(scaling, media::PixelLook::DotMatrix));
  }
  state.counters["x_blocks"] = (look == media::PixelLook::DotMatrix ? dots : blocks) / blocks;
}

void ScaleBlocks(benchmark::State& state) {
  Scale(state, media::PixelLook::Blocks);
}
void ScaleDotMatrix(benchmark::State& state) {
  Scale(state, media::PixelLook::DotMatrix);
}
BENCHMARK(ScaleBlocks)->Arg(3)->Arg(5);
BENCHMARK(ScaleDotMatrix)->Arg(3)->Arg(5);

}  // namespace

BENCHMARK_MAIN();
