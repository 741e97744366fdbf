#pragma once
// Which button presses count at a pointer poll. The screens that listen to the
// pointer poll it every few milliseconds; the title scene and a listing do not
// poll it at all. A press made while no screen listened (a click during the title
// scene, with the pointer resting on a mark) must not act on the menu that comes
// next, but a press made while a screen listened counts however late the next
// poll comes on a busy machine.
//
// Pure: times are the window's event clock, in milliseconds (it wraps).

#include <cstdint>

namespace vanto {

class StaleClickRule {
 public:
  // Polls further apart than this mean no screen was listening in between.
  static constexpr std::uint32_t kListeningGapMs = 250;

  // A poll of the pointer at `nowMs`.
  void polled(std::uint32_t nowMs) {
    polled_ = true;
    lastPollMs_ = nowMs;
  }

  // No screen listens from now on (a prompt took the presses, another program
  // has the pointer, the title scene plays), however recent the last poll.
  void stoppedListening() { polled_ = false; }

  // Whether a press made at `pressMs` counts at a poll at `nowMs`: a screen was
  // listening when it was made (a poll came shortly before it), or the poll comes
  // shortly after it.
  bool counts(std::uint32_t pressMs, std::uint32_t nowMs) const {
    bool listening = polled_ && static_cast<std::int32_t>(pressMs - lastPollMs_) <= kGap;
    bool soon = static_cast<std::int32_t>(nowMs - pressMs) <= kGap;
    return listening || soon;
  }

 private:
  static constexpr std::int32_t kGap = static_cast<std::int32_t>(kListeningGapMs);

  bool polled_ = false;
  std::uint32_t lastPollMs_ = 0;
};

}  // namespace vanto
