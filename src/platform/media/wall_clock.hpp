#pragma once
// The wall clock of both programs' windows, tones, pointers and pacing: the
// steady clock, in seconds. Whatever paces itself (the console's clock, a
// game's refreshes) is held to this one.

#include <chrono>

namespace media {

using WallClock = std::chrono::steady_clock;

inline double wallSeconds() {
  return std::chrono::duration<double>(WallClock::now().time_since_epoch()).count();
}

// The time point of a wall clock reading in seconds.
inline WallClock::time_point wallTimeAt(double wallSeconds) {
  return WallClock::time_point(
      std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(wallSeconds)));
}

}  // namespace media
