#pragma once
// Holds the console clock to the wall clock, so that animations play at the same
// speed on every machine: the console sleeps whenever its clock runs ahead of the
// wall clock. While tones are queued, the sound device's clock sets the pace
// instead (see ToneTimeline::soundDue), so that each tone is queued before the
// device asks for it however far the device's clock drifts from the wall clock.
// When the console falls behind (it waited for input, or the machine was busy),
// it is held to the wall clock from there on instead of rushing to catch up.
//
// Pure: console time and the wall clock are both in seconds, read by the caller.

#include <optional>

namespace vanto {

class ConsolePacer {
 public:
  // The console clock reads `consoleSeconds` at `wallSeconds`.
  ConsolePacer(double consoleSeconds, double wallSeconds)
      : consoleAnchor_(consoleSeconds), wallAnchor_(wallSeconds) {}

  // The wall time until which a console whose clock reads `consoleSeconds` at
  // `nowWallSeconds` sleeps; `nowWallSeconds` or earlier when it goes on at once.
  // `soundDueWallSeconds` is when the sound device wants `consoleSeconds`
  // reached, when tones are queued.
  double wakeAt(double consoleSeconds, double nowWallSeconds,
                std::optional<double> soundDueWallSeconds);

  // The console may run this far ahead of the wall clock before it sleeps.
  static constexpr double kSlackSeconds = 0.002;
  // Behind the wall clock by more than this, the console is held to the wall clock
  // from where it is.
  static constexpr double kLagSeconds = 0.05;

 private:
  void anchor(double consoleSeconds, double wallSeconds) {
    consoleAnchor_ = consoleSeconds;
    wallAnchor_ = wallSeconds;
  }

  double consoleAnchor_;  // console seconds
  double wallAnchor_;     // wall seconds
};

}  // namespace vanto
