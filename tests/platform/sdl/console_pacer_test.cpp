// The console clock against a fake wall clock: the console sleeps while it runs
// ahead, goes on at once while it is behind, is held to the wall clock from where
// it is once it has fallen far behind, and follows the sound device while tones
// are queued.

#include "platform/sdl/console_pacer.hpp"

#include <gtest/gtest.h>

namespace vanto {
namespace {

TEST(ConsolePacer, SleepsWhileAheadAndGoesOnAtOnceWhileBehind) {
  struct Case {
    double clock;
    double now;
    double wake;  // the answer; `now` itself when the console goes on at once
  };
  // The console clock read 0 at wall time 10.
  for (Case c : {Case{0.5, 10.2, 10.5},      // 0.3 s ahead: sleeps
                 Case{0.5, 10.499, 10.499},  // within the slack: goes on
                 Case{0.5, 10.53, 10.53},    // a little behind: goes on to catch up
                 Case{0.0, 10.0, 10.0}}) {
    ConsolePacer pacer(0.0, 10.0);
    EXPECT_DOUBLE_EQ(pacer.wakeAt(c.clock, c.now, std::nullopt), c.wake) << c.clock << " " << c.now;
  }
}

TEST(ConsolePacer, FarBehindItIsHeldToTheWallClockFromWhereItIs) {
  ConsolePacer pacer(0.0, 10.0);
  // The program waited two seconds for a key: no rush of two seconds of frames.
  EXPECT_DOUBLE_EQ(pacer.wakeAt(0.1, 12.0, std::nullopt), 12.0);
  EXPECT_DOUBLE_EQ(pacer.wakeAt(0.6, 12.0, std::nullopt), 12.5);
  // A small lag is made up instead.
  ConsolePacer small(0.0, 10.0);
  EXPECT_DOUBLE_EQ(small.wakeAt(0.1, 10.14, std::nullopt), 10.14);
  EXPECT_DOUBLE_EQ(small.wakeAt(0.6, 10.14, std::nullopt), 10.6);
}

TEST(ConsolePacer, TheSoundSetsThePaceAndTheWallClockGoesOnFromThere) {
  ConsolePacer pacer(0.0, 10.0);
  // A device behind the wall clock holds the console back ...
  EXPECT_DOUBLE_EQ(pacer.wakeAt(1.0, 10.5, 11.2), 11.2);
  // ... and the wall clock takes over from where the sound left the console.
  EXPECT_DOUBLE_EQ(pacer.wakeAt(1.5, 11.2, std::nullopt), 11.7);
  // A device ahead of the wall clock hurries it.
  EXPECT_DOUBLE_EQ(pacer.wakeAt(2.0, 11.7, 11.65), 11.7);
  EXPECT_DOUBLE_EQ(pacer.wakeAt(2.5, 11.7, std::nullopt), 12.15);
}

}  // namespace
}  // namespace vanto
