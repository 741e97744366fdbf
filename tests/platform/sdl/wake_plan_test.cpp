// When the window's wait for input wakes by itself: only at a deadline that
// something has set, and never while nothing is set, so that a menu waiting for
// its user sleeps until an event. The clock here is made up.

#include "platform/sdl/wake_plan.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vanto {
namespace {

using namespace std::chrono_literals;
using Clock = WakePlan::Clock;

const Clock::time_point kNow = Clock::time_point(1000s);
constexpr Clock::duration kRefresh = 16ms;

TEST(WakePlan, WakesAtTheEarliestDeadlineSetAndOtherwiseOnlyOnAnEvent) {
  struct Case {
    std::string what;
    std::optional<Clock::duration> frameIn;
    bool controllers;
    std::optional<Clock::duration> soundLookIn;
    std::optional<Clock::duration> untilIn;
    std::optional<Clock::duration> wakeIn;  // nothing: no end but an event
  };
  const std::vector<Case> cases = {
      {"nothing set: the idle menu", {}, false, {}, {}, {}},
      {"a frame owed", 7ms, false, {}, {}, 7ms},
      {"a frame owed and already due", -3ms, false, {}, {}, 0ms},
      {"controllers are read each refresh", {}, true, {}, {}, kRefresh},
      {"a held sound device's next look", {}, false, 100ms, {}, 100ms},
      {"the error screen's dismissal", {}, false, {}, 2s, 2s},
      {"a dismissal already past", {}, false, {}, -1s, 0ms},
      {"the earliest of several", 12ms, true, 40ms, 5ms, 5ms},
      {"a frame before the controllers' refresh", 4ms, true, {}, {}, 4ms},
      {"a sound look before the dismissal", {}, false, 80ms, 10s, 80ms},
  };
  for (const Case& c : cases) {
    WakePlan plan(kRefresh);
    WakePlan::State state{kNow};
    if (c.frameIn) state.frameDue = kNow + *c.frameIn;
    state.controllersOpen = c.controllers;
    if (c.soundLookIn) state.soundLook = kNow + *c.soundLookIn;
    if (c.untilIn) state.until = kNow + *c.untilIn;
    const std::optional<Clock::time_point> wake = plan.wakeAt(state);
    ASSERT_EQ(wake.has_value(), c.wakeIn.has_value()) << c.what;
    if (wake) {
      EXPECT_EQ(*wake - kNow, *c.wakeIn) << c.what;
    }
  }
}

// SDL finishes some of its work (a focus that leaves, a controller still being
// set up) only when it is asked again: for a short while after input the wait
// wakes each refresh, and then it sleeps until the next event again.
TEST(WakePlan, AfterInputWakesEachRefreshForAWhileThenSleepsAgain) {
  WakePlan plan(kRefresh);
  plan.inputCame(kNow);
  const auto wakeAt = [&](Clock::time_point now) { return plan.wakeAt(WakePlan::State{now}); };
  EXPECT_EQ(wakeAt(kNow), kNow + kRefresh);
  EXPECT_EQ(wakeAt(kNow + WakePlan::kSettle - 1ms), kNow + WakePlan::kSettle - 1ms + kRefresh);
  EXPECT_EQ(wakeAt(kNow + WakePlan::kSettle), std::nullopt);
  EXPECT_EQ(wakeAt(kNow + 1h), std::nullopt);
  plan.inputCame(kNow + 1h);
  EXPECT_EQ(wakeAt(kNow + 1h + 1ms), kNow + 1h + 1ms + kRefresh);
}

}  // namespace
}  // namespace vanto
