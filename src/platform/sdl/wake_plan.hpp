#pragma once
// When a wait for input wakes by itself. The menus poll the pointer without
// pause, and a poll that finds nothing new waits for the display; the wait ends
// at once on an event (a pointer move, a click, a key, the window uncovered, the
// focus, a controller), and otherwise only at a deadline something has set:
//
// - a frame the window owes: the raster changed and the window may show it at
//   the next refresh;
// - the controllers: while one is open, SDL reads its stick and buttons only when
//   it is asked, so they are read once a refresh;
// - the sound device, while it is held: the next look at whether it has gone
//   quiet, so that it is let go of;
// - the caller's own end (the error screen's dismissal);
// - a short while after input or a device's arrival, once a refresh: SDL
//   finishes some of its work on a later pass (a focus that leaves, a device that
//   is still being set up).
//
// With none of them set the wait has no end but an event: a menu that waits for
// its user does not wake at all.
//
// Pure: the caller reads the clock and the state; times are its steady clock.

#include <chrono>
#include <optional>

namespace vanto {

class WakePlan {
 public:
  using Clock = std::chrono::steady_clock;

  // After input, SDL is asked again each refresh for this long.
  static constexpr Clock::duration kSettle = std::chrono::milliseconds(250);

  explicit WakePlan(Clock::duration refresh) : refresh_(refresh) {}

  // Input came, or a device arrived, at `now`.
  void inputCame(Clock::time_point now) { settleUntil_ = now + kSettle; }

  struct State {
    explicit State(Clock::time_point at) : now(at) {}
    Clock::time_point now;
    // When the window may show a frame it owes; nothing when it owes none.
    std::optional<Clock::time_point> frameDue;
    bool controllersOpen = false;
    // The next look at a held sound device; nothing when none is held.
    std::optional<Clock::time_point> soundLook;
    // The caller's own end of the wait.
    std::optional<Clock::time_point> until;
  };

  // The time the wait ends by itself, never before `now`; nothing when only an
  // event ends it.
  std::optional<Clock::time_point> wakeAt(const State& state) const;

 private:
  Clock::duration refresh_;
  std::optional<Clock::time_point> settleUntil_;
};

}  // namespace vanto
