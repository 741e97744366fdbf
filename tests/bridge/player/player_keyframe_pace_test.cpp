// How far apart the way back's keyframes are, from what they cost here.

#include <gtest/gtest.h>

#include <cstddef>

#include "bridge/player/keyframe_pace.hpp"

using nirk::player::KeyframePace;

namespace {

constexpr std::size_t kDepth = 1800;  // 30 s at 60 Hz
constexpr std::size_t kBudget = 8 << 20;

TEST(KeyframePace, BeforeAnythingIsMeasuredTheFirstPace) {
  KeyframePace pace(kDepth, kBudget, 1 / 60.0);
  EXPECT_EQ(pace.refreshes(), nirk::player::kFirstRefreshes);
  pace.keyframeTook(0.001);
  EXPECT_EQ(pace.refreshes(), nirk::player::kFirstRefreshes) << "no refresh measured yet";
}

// The keyframe's share of the play decides, unless the ring's bytes, the
// replay of a stretch within half a refresh or the pictures kept bound it.
TEST(KeyframePace, TheStateCostsAFewPercentOfThePlayWithinTheOtherBounds) {
  struct Case {
    const char* what;
    double keyframeMs, refreshMs, refreshHz;
    std::size_t ringBytesPerKeyframe;
    int refreshes;
  };
  const Case cases[] = {
      // 0.15 / (2 % of 0.5)
      {"a dear state", 0.15, 0.5, 60, 100, 15},
      // 0.007 / (2 % of 0.1)
      {"a cheap state", 0.007, 0.1, 60, 100, 4},
      // 1800 keyframes' worth of 20 kB in half of 8 MB: one every 9 refreshes
      {"a cheap state that changes much", 0.007, 0.1, 60, 20000, 9},
      // (8.33 - 1.5) / 2.5 refreshes played again in half a refresh
      {"a slow machine", 1.5, 2.5, 60, 100, 2},
      {"a machine too slow to replay one refresh in time", 1.5, 10, 60, 100, 1},
      {"the pictures kept for the steps back", 1, 0.1, 20, 100, nirk::player::kMostRefreshes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyframePace pace(kDepth, kBudget, 1 / c.refreshHz);
    pace.keyframeTook(c.keyframeMs / 1e3);
    pace.playTook(c.refreshMs / 1e3 * 10, 10);
    pace.ringHolds(c.ringBytesPerKeyframe * 50, 50);
    EXPECT_EQ(pace.refreshes(), c.refreshes);
  }
}

// A figure out of the ordinary (a page fault, the machine busy) moves the
// pace an eighth of the way; the same figure again and again moves it there.
TEST(KeyframePace, OneOddFigureMovesThePaceLittle) {
  KeyframePace pace(kDepth, kBudget, 1 / 60.0);
  pace.keyframeTook(0.15e-3);
  pace.playTook(0.5e-3, 1);
  ASSERT_EQ(pace.refreshes(), 15);
  pace.keyframeTook(1.5e-3);
  EXPECT_LT(pace.refreshes(), 30);
  EXPECT_GT(pace.refreshes(), 15);
  for (int i = 0; i < 100; ++i) pace.keyframeTook(0.048e-3);
  EXPECT_EQ(pace.refreshes(), 5);
}

}  // namespace
