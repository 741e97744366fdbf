#include "platform/sdl/console_pacer.hpp"

namespace vanto {

double ConsolePacer::wakeAt(double clock, double now, std::optional<double> soundDue) {
  // The sound sets the pace; the wall clock takes over from where it leaves off,
  // so the console neither rushes nor stalls when the last tone has played.
  if (soundDue) anchor(clock, *soundDue);
  double due = wallAnchor_ + (clock - clockAnchor_);
  if (due > now + kSlackSeconds) return due;
  if (now - due > kLagSeconds) anchor(clock, now);
  return now;
}

}  // namespace vanto
