#include "platform/media/event_wait.hpp"

#include <SDL_syswm.h>
#include <poll.h>

#include <cmath>
#include <ctime>

namespace media {

EventWait::EventWait(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    x11Display_ = info.info.x11.display;
    descriptor_ = ConnectionNumber(info.info.x11.display);
  }
}

void EventWait::pump(double now) {
  // A quiet sleep spares the one pump after it.
  const bool spared = quiet_ && now - lastPump_ < kQuietestPump && SDL_NumJoysticks() <= 0;
  quiet_ = false;
  if (spared) return;
  SDL_PumpEvents();
  lastPump_ = now;
}

bool EventWait::next(SDL_Event& event) {
  return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// Events SDL has queued (the window's own calls queue some at once), or that
// the X library read off the connection while waiting for a reply, which the
// connection no longer tells of.
bool EventWait::eventsRead() const {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  return x11Display_ && XEventsQueued(static_cast<::Display*>(x11Display_), QueuedAlready) > 0;
}

void EventWait::sleep(double seconds) {
  quiet_ = false;
  if (seconds <= 0 || eventsRead()) return;
  if (descriptor_ < 0) {
    // Another video driver: SDL's own wait, rounded up to its milliseconds.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000)));
    return;
  }
  // What the window asked of the display goes before the sleep, as the
  // display's answer may be what ends it. A flush reads the connection too,
  // so it is left out when nothing was asked since the last, or when the
  // display has answered everything asked (a picture sent is waited for).
  auto* display = static_cast<::Display*>(x11Display_);
  const unsigned long next = NextRequest(display);
  if (next != flushedBefore_ && LastKnownRequestProcessed(display) + 1 != next) {
    XFlush(display);
    flushedBefore_ = next;
  }
  const double whole = std::floor(seconds);
  const timespec timeout{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
  pollfd connection{descriptor_, POLLIN, 0};
  quiet_ = ::ppoll(&connection, 1, &timeout, nullptr) == 0;
}

}  // namespace media
