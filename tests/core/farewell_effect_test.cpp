// The block-drop farewell through the headless console: the blocks it takes and
// puts back, what it leaves alone, and how it ends the program.

#include "core/farewell_effect.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "core/main_menu.hpp"
#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "support/call_recorder.hpp"
#include "support/golden.hpp"

namespace vanto {
namespace {

constexpr int kSteps = 1500;

// The menu over the last frame of the title scene, as the close box finds it.
class FarewellTest : public ::testing::Test {
 protected:
  FarewellTest() : state(console) {
    programStart(console, state);
    EXPECT_THROW(mainMenu(console, state), ScriptExhausted);
  }

  // Runs the effect; answers the status the program ends with.
  int playToTheEnd() {
    try {
      playFarewellEffect(recorder);
    } catch (const ProgramEnded& ended) {
      return ended.status;
    }
    ADD_FAILURE() << "the effect came back without ending the program";
    return -1;
  }

  HeadlessConsole console;
  testing::CallRecorder recorder{console};
  ProgramState state;
};

TEST_F(FarewellTest, DropsFifteenHundredBlocksFromTheRandomSequenceThenEnds) {
  // Nothing else draws random numbers, so a fresh console's sequence is the one
  // the effect sees.
  HeadlessConsole fresh;
  std::vector<float> numbers;
  for (int k = 0; k < 2 * kSteps; ++k) numbers.push_back(fresh.random());

  // What the console records for the calls each step must make.
  HeadlessConsole referenceConsole;
  testing::CallRecorder reference{referenceConsole};
  BlockBuffer buffer;
  for (int step = 0; step < kSteps; ++step) {
    const float x = numbers[2 * step] * 600;
    const float y = numbers[2 * step + 1] * 80;
    reference.getBlock(x, y, x + 25, y + 25, buffer);
    reference.putBlock(x, y + 1, buffer, 3);
  }
  std::vector<testing::RecordedCall> expectedBlocks;
  for (const testing::RecordedCall& call : reference.calls()) {
    if (call.name == "getBlock" || call.name == "putBlock") expectedBlocks.push_back(call);
  }
  ASSERT_EQ(expectedBlocks.size(), 2u * kSteps);

  EXPECT_EQ(playToTheEnd(), 0);

  std::vector<testing::RecordedCall> blocks;
  std::vector<std::string> order;  // the kinds of call, for the x-first, take-then-put rhythm
  for (const testing::RecordedCall& call : recorder.calls()) {
    if (call.name == "getBlock" || call.name == "putBlock") blocks.push_back(call);
    order.push_back(call.name);
  }
  EXPECT_EQ(blocks, expectedBlocks);
  EXPECT_EQ(recorder.countCalls("random"), 2u * kSteps);
  EXPECT_EQ(recorder.countCalls("getBlock"), std::size_t{kSteps});
  EXPECT_EQ(recorder.countCalls("putBlock"), std::size_t{kSteps});

  // Each step: two numbers, a take, a put; then the end, and nothing else at all:
  // no tone, no clearing, the pointer left alone.
  ASSERT_EQ(order.size(), 4u * kSteps + 1);
  for (int step = 0; step < kSteps; ++step) {
    const std::size_t at = 4 * static_cast<std::size_t>(step);
    ASSERT_EQ(order[at], "random") << step;
    ASSERT_EQ(order[at + 1], "random") << step;
    ASSERT_EQ(order[at + 2], "getBlock") << step;
    ASSERT_EQ(order[at + 3], "putBlock") << step;
  }
  EXPECT_EQ(order.back(), "endProgram");
  EXPECT_TRUE(console.pointerVisible());
}

TEST_F(FarewellTest, ChangesOnlyTheTopBand) {
  const Raster before = console.raster();
  EXPECT_EQ(playToTheEnd(), 0);
  const Raster& after = console.raster();

  int changedInBand = 0;
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      const bool changed = before.pixel(x, y) != after.pixel(x, y);
      if (y > 106 || x > 625) {
        ASSERT_FALSE(changed) << x << "," << y;
      } else {
        changedInBand += changed;
      }
    }
  }
  // The title box runs downward: a good part of the band differs.
  EXPECT_GT(changedInBand, 2000);
  testing::expectMatchesGolden(after, "farewell_over_menu");
}

// The effect is paced by its drawing alone: 3000 block calls of console time.
TEST_F(FarewellTest, TakesAboutOneAndAHalfSeconds) {
  const double start = console.consoleTime();
  playToTheEnd();
  EXPECT_NEAR(console.consoleTime() - start, 1.5, 1e-6);
}

}  // namespace
}  // namespace vanto
