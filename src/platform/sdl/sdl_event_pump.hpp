#pragma once
// The window's event pump: how often the display is asked for events, and how a
// wait for input sleeps on the display's descriptor so that a pointer move, a
// click or a key ends it at once. What an event means is the console's.

#include <SDL.h>

#include <array>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>

namespace vanto {

class SdlWindow;

class SdlEventPump {
 public:
  using Clock = std::chrono::steady_clock;

  // `handle` takes each event; `checkStop` throws ProgramEnded once the program
  // is to end, and runs on every pump.
  // `wakeDescriptors` are read by the wait besides the display's: a stop
  // signal's, a device arrival's (-1 where there is none).
  SdlEventPump(SdlWindow& window, std::function<void(const SDL_Event&)> handle,
               std::function<void()> checkStop, std::initializer_list<int> wakeDescriptors);

  // Handles every event that is waiting; answers whether there was any.
  bool pump();
  // Handles the events already in SDL's queue, without asking the display.
  bool drain();
  // Sleeps until an event comes or `longest` has passed, and handles what came.
  void waitForEvent(Clock::duration longest);
  // A wait for input that costs nothing while nothing happens: sleeps on the
  // display's descriptor until it has events, a stop signal or a device's
  // arrival comes, or `wakeAt` (none: no end but those), then takes what came.
  // Answers whether anything came. Where the display gives no descriptor, it
  // rests a moment instead.
  bool sleepUntilInput(std::optional<Clock::time_point> wakeAt);

 private:
  bool pumpOwed(Clock::time_point now);
  bool fullPump(Clock::time_point now);
  bool displayReady(Clock::duration wait);

  SdlWindow& window_;
  std::function<void(const SDL_Event&)> handle_;
  std::function<void()> checkStop_;
  std::array<int, 2> wakeDescriptors_{-1, -1};
  Clock::time_point lastPump_;
  Clock::time_point lastFullPump_;
};

}  // namespace vanto
