#include "platform/sdl/sdl_event_pump.hpp"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/sdl/display_wait.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace vanto {

namespace {

using namespace std::chrono_literals;
using Clock = SdlEventPump::Clock;

// The display is asked for new events at most this often.
constexpr Clock::duration kPumpInterval = 500us;
// However quiet the display, SDL is asked for events at least this often.
constexpr Clock::duration kPumpSafety = 50ms;
// Where the display gives no descriptor to wait on, the longest a wait for input
// sleeps in SDL's own wait before it looks at the stop flag.
constexpr Clock::duration kLongestBlindWait = 10ms;

}  // namespace

SdlEventPump::SdlEventPump(SdlWindow& window, std::function<void(const SDL_Event&)> handle,
                           std::function<void()> checkStop,
                           std::initializer_list<int> wakeDescriptors)
    : window_(window), handle_(std::move(handle)), checkStop_(std::move(checkStop)) {
  std::copy_n(wakeDescriptors.begin(), std::min(wakeDescriptors.size(), wakeDescriptors_.size()),
              wakeDescriptors_.begin());
}

// Asking the display for events costs several system calls, and the screens'
// polling loops ask a few times a pass, a thousand passes a second. So it asks
// at most once every kPumpInterval, and where the display's descriptor is known
// only when that has data, when the window has just talked to the display, or
// when kPumpSafety has passed.
bool SdlEventPump::pump() {
  checkStop_();
  auto now = Clock::now();
  if (now - lastPump_ < kPumpInterval) return drain();
  lastPump_ = now;
  if (!pumpOwed(now) && !displayReady(Clock::duration::zero())) return drain();
  return fullPump(now);
}

bool SdlEventPump::pumpOwed(Clock::time_point now) {
  bool talked = window_.takeTalked();
  return talked || window_.eventDescriptor() < 0 || now - lastFullPump_ >= kPumpSafety;
}

bool SdlEventPump::fullPump(Clock::time_point now) {
  lastPump_ = lastFullPump_ = now;
  SDL_PumpEvents();
  return drain();
}

// Whether the display's descriptor has data, waiting up to `wait` for it. An
// interrupted wait answers yes, so that the caller looks.
bool SdlEventPump::displayReady(Clock::duration wait) {
  return waitForDescriptor(window_.eventDescriptor(),
                           std::chrono::duration_cast<std::chrono::nanoseconds>(wait));
}

bool SdlEventPump::drain() {
  bool any = false;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    handle_(event);
    any = true;
  }
  checkStop_();
  return any;
}

void SdlEventPump::waitForEvent(Clock::duration longest) {
  if (longest < 1ms) {
    if (longest > Clock::duration::zero()) std::this_thread::sleep_for(longest);
  } else {
    int ms =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count());
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms)) handle_(event);
    lastPump_ = lastFullPump_ = Clock::now();
    drain();
  }
  pump();
}

// Nothing may be left unread above the descriptor when the wait starts: SDL's
// queue is emptied first, and the display library is asked for what it read
// off the connection meanwhile, or the wait would sleep on events already come.
bool SdlEventPump::sleepUntilInput(std::optional<Clock::time_point> wakeAt) {
  checkStop_();
  if (window_.eventDescriptor() < 0) {
    // SDL's own wait, which a stop signal cannot cut short: it looks at the
    // stop flag every kLongestBlindWait.
    if (pump()) return true;
    Clock::duration longest = kLongestBlindWait;
    if (wakeAt) longest = std::clamp<Clock::duration>(*wakeAt - Clock::now(), 0ms, longest);
    bool came = false;
    SDL_Event event;
    if (longest >= 1ms) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(longest).count();
      came = SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0;
      if (came) handle_(event);
    } else if (longest > Clock::duration::zero()) {
      std::this_thread::sleep_for(longest);
    }
    lastPump_ = lastFullPump_ = Clock::now();
    return drain() || came;
  }
  if (fullPump(Clock::now())) return true;
  std::optional<std::chrono::nanoseconds> longest;
  if (wakeAt) {
    longest = std::chrono::duration_cast<std::chrono::nanoseconds>(*wakeAt - Clock::now());
  }
  const bool ready = waitForDescriptors(
      {window_.eventDescriptor(), wakeDescriptors_[0], wakeDescriptors_[1]}, longest);
  const bool came = fullPump(Clock::now());
  return came || ready;
}

}  // namespace vanto
