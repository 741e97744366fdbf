#pragma once
// When the next refresh of a game is due by the wall clock: `refreshRate`
// refreshes a second, one after the other on a fixed grid, so that waking a
// little late does not slow the game down. A game held up for longer (the
// machine was busy, the window was being dragged) goes on from where it is,
// instead of rushing through the refreshes it missed.
//
// Pure: the caller reads the clock, in seconds.

namespace media {

class RefreshPacer {
 public:
  RefreshPacer(double refreshRate, double now);

  // The wall time the next refresh is due at.
  double due() const { return due_; }
  // A refresh has run at `now`: the next one is due a period after this one.
  void refreshed(double now);
  // The next refresh comes `seconds` later (earlier when negative).
  void shift(double seconds) { due_ += seconds; }
  // The game starts again after a pause: the next refresh is due now.
  void restart(double now) { due_ = now; }

  // Behind by more than this, the game goes on from where it is.
  static constexpr double kLagRefreshes = 3;

 private:
  double period_;
  double due_;
};

}  // namespace media
