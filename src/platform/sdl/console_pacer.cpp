#include "platform/sdl/console_pacer.hpp"

namespace vanto {

double ConsolePacer::wakeAt(double consoleSeconds, double nowWallSeconds,
                            std::optional<double> soundDueWallSeconds) {
  // The sound sets the pace; the wall clock takes over from where it leaves off,
  // so the console neither rushes nor stalls when the last tone has played.
  if (soundDueWallSeconds) anchor(consoleSeconds, *soundDueWallSeconds);
  double due = wallAnchor_ + (consoleSeconds - consoleAnchor_);
  if (due > nowWallSeconds + kSlackSeconds) return due;
  if (nowWallSeconds - due > kLagSeconds) anchor(consoleSeconds, nowWallSeconds);
  return nowWallSeconds;
}

}  // namespace vanto
