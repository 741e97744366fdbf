#pragma once
// The window's event pump: how often the display is asked for events, and how a
// wait for input sleeps on the display's descriptor so that a pointer move, a
// click or a key ends it at once. What an event means is the console's.

#include <SDL.h>

#include <chrono>
#include <functional>

namespace vanto {

class SdlWindow;

class SdlEventPump {
 public:
  using Clock = std::chrono::steady_clock;

  // `handle` takes each event; `checkStop` throws ProgramEnded once the program
  // is to end, and runs on every pump.
  SdlEventPump(SdlWindow& window, std::function<void(const SDL_Event&)> handle,
               std::function<void()> checkStop);

  // Handles every event that is waiting; answers whether there was any.
  bool pump();
  // Handles the events already in SDL's queue, without asking the display.
  bool drain();
  // Sleeps until an event comes or `longest` has passed, and handles what came.
  void waitForEvent(Clock::duration longest);
  // A poll's rest when it found nothing new: waits on the display's descriptor
  // for up to `longest`, then takes what came.
  void restUntilInput(Clock::duration longest);

 private:
  bool pumpOwed(Clock::time_point now);
  bool fullPump(Clock::time_point now);
  bool displayReady(Clock::duration wait);

  SdlWindow& window_;
  std::function<void(const SDL_Event&)> handle_;
  std::function<void()> checkStop_;
  Clock::time_point lastPump_;
  Clock::time_point lastFullPump_;
};

}  // namespace vanto
