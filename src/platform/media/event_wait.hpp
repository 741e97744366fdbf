#pragma once
// The wait of a window that is paced by the wall clock (a game's refreshes):
// one sleep that ends on time or as soon as the display has something for the
// window, and one pump of the display's events when it ends. SDL's own wait
// pumps the events several times on its way in and out, and each pump asks
// the display's connection and the controllers' devices anew, and its timeout
// is in whole milliseconds, so a refresh would come late or at a second
// wake-up.

#include <SDL.h>

namespace media {

class EventWait {
 public:
  explicit EventWait(SDL_Window* window);

  // Reads what the display and the controllers have sent into SDL's queue:
  // once, before the events are taken with next(). A pump after a sleep that
  // the display did not end, with no controller plugged in, is left out
  // unless kQuietestPump seconds have passed since the last (a controller
  // plugged in is seen then, and SDL's own chores are done): the display has
  // sent nothing meanwhile.
  void pump(double now);
  // The next event read, without reading more; false when none is left.
  bool next(SDL_Event& event);
  // Sleeps for at most `seconds`, or not at all when events wait already;
  // ends early when the display sends the window something (or a signal
  // comes), without taking it: the next pump() reads it.
  void sleep(double seconds);

  static constexpr double kQuietestPump = 0.1;

 private:
  bool eventsRead() const;

  int descriptor_ = -1;         // the display's connection, where it is an X one
  void* x11Display_ = nullptr;  // the X display, to see what it has read already
  bool quiet_ = false;          // the last sleep, since the last pump, ended on time
  double lastPump_ = 0;
  unsigned long flushedBefore_ = 0;  // the display's next request at the last flush
};

}  // namespace media
