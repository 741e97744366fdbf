/*
 * Folds the deadlines that are set into the earliest one, holding no state of its own between
 * calls.
 */
#include "platform/sdl/wake_plan.hpp"

#include <algorithm>

namespace vanto {

std::optional<WakePlan::Clock::time_point> WakePlan::wakeAt(const State& state) const {
  std::optional<Clock::time_point> wake;
  auto consider = [&](std::optional<Clock::time_point> at) {
    if (at && (!wake || *at < *wake)) wake = at;
  };
  consider(state.frameDue);
  consider(state.soundLook);
  consider(state.until);
  // Nothing clears settleUntil_: once now reaches it, this comparison alone stops the wakes.
  const bool settling = settleUntil_ && state.now < *settleUntil_;
  if (state.controllersOpen || settling) consider(state.now + refresh_);
  if (wake) wake = std::max(*wake, state.now);
  return wake;
}

}  // namespace vanto
