#pragma once
// The wall clock of the window, the tones and the pointer's glide: the steady
// clock, in seconds. The console clock (consoleSeconds) is another clock, which
// the pacing holds to this one.

#include <chrono>

namespace vanto {

using WallClock = std::chrono::steady_clock;

inline double wallSeconds() {
  return std::chrono::duration<double>(WallClock::now().time_since_epoch()).count();
}

// The time point of a wall clock reading in seconds.
inline WallClock::time_point wallTimeAt(double wallSeconds) {
  return WallClock::time_point(
      std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(wallSeconds)));
}

}  // namespace vanto
