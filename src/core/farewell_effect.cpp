#include "core/farewell_effect.hpp"

#include <cstdlib>

namespace vanto {

namespace {

constexpr int kBlockDrops = 1500;
constexpr float kBandWidth = 600;  // block corners lie in [0, 600) x [0, 80),
constexpr float kBandHeight = 80;  // so every block stays on the raster
constexpr float kBlockSpan = 25;   // a block is 26 x 26 pixels, corners included
constexpr int kPlainCopy = 3;

}  // namespace

void playFarewellEffect(Console& console) {
  // One buffer for the whole effect; it carries each block from getBlock to putBlock.
  BlockBuffer block;
  for (int step = 1; step <= kBlockDrops; ++step) {
    const float x = console.random() * kBandWidth;
    const float y = console.random() * kBandHeight;
    console.getBlock(x, y, x + kBlockSpan, y + kBlockSpan, block);
    console.putBlock(x, y + 1, block, kPlainCopy);
  }
  console.endProgram();
  // A console's endProgram never comes back; should one ever do so, stop here
  // rather than run on past the end of the program.
  std::abort();
}

}  // namespace vanto
