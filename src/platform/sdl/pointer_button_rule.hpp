#pragma once
// Which buttons a pointer poll reports as held. A button counts while it is held
// and, for a quick click, at the first poll after it went down even when it is up
// again by then. A press counts only where it was made: one made while no screen
// listened (StaleClickRule), one another wait took (the answer to a prompt, a click
// while a line was typed) and every button down when another program's window
// hands the pointer back count for nothing, neither as a click nor as a hold, until
// that button has been let go.
//
// Pure: button bits as PointerReading has them, times on the window's event clock
// in milliseconds.

#include <cstdint>

#include "platform/sdl/stale_click_rule.hpp"

namespace vanto {

class PointerButtonRule {
 public:
  // A button went down at `atMs`: it was let go before, so a hold from before
  // is over.
  void pressed(int bits, std::uint32_t atMs) {
    heldOver_ &= ~bits;
    pressed_ |= bits;
    pressedAtMs_ = atMs;
  }

  // Whether a press came since the last poll.
  bool hasPress() const { return pressed_ != 0; }

  // The presses no poll has seen yet were answered elsewhere: they count for
  // nothing here, and their buttons count as held only once pressed anew. No
  // screen listened meanwhile, so presses from now on count only when a poll
  // comes soon after them.
  void forgetPresses() {
    heldOver_ |= pressed_;
    pressed_ = 0;
    staleClicks_.stoppedListening();
  }

  // Another program had the pointer: the buttons down now (`heldNow`) were pressed
  // before or during its run, and presses not yet seen are forgotten.
  void handedBack(int heldNow) {
    forgetPresses();
    heldOver_ |= heldNow;
  }

  // Buttons held from before, which do not count until let go.
  int heldOver() const { return heldOver_; }

  // What a poll would report with `heldNow` the buttons down, were its presses
  // still on time.
  int preview(int heldNow) const { return (heldNow & ~heldOver_) | pressed_; }

  // What a poll at `nowMs` reports, with `heldNow` the buttons down at that moment.
  // The presses are then seen.
  int poll(int heldNow, std::uint32_t nowMs) {
    if (pressed_ != 0 && !staleClicks_.counts(pressedAtMs_, nowMs)) forgetPresses();
    heldOver_ &= heldNow;
    const int reading = (heldNow & ~heldOver_) | pressed_;
    pressed_ = 0;
    staleClicks_.polled(nowMs);
    return reading;
  }

 private:
  int pressed_ = 0;                // buttons pressed since the last poll
  std::uint32_t pressedAtMs_ = 0;  // when the latest of them went down
  int heldOver_ = 0;
  StaleClickRule staleClicks_;
};

}  // namespace vanto
