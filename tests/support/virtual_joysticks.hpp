#pragma once
// Game controllers without hardware: SDL's virtual joysticks, plugged in and
// out as a user would. Each plug and unplug is followed by one event pass whose
// events go to `onEvent`, as the window's event pump hands them on. SDL's
// events subsystem must be up for as long as this lives.

#include <SDL.h>

#include <functional>
#include <vector>

namespace vanto::testing {

class VirtualJoysticks {
 public:
  explicit VirtualJoysticks(std::function<void(const SDL_Event&)> onEvent);
  ~VirtualJoysticks();  // unplugs whatever is still plugged in
  VirtualJoysticks(const VirtualJoysticks&) = delete;
  VirtualJoysticks& operator=(const VirtualJoysticks&) = delete;

  // A controller plugged in; answers its joystick, to set its state with.
  SDL_Joystick* plugIn();
  void unplug(SDL_Joystick* joystick);
  // One event pass.
  void pump();

 private:
  std::function<void(const SDL_Event&)> onEvent_;
  std::vector<SDL_Joystick*> plugged_;
};

}  // namespace vanto::testing
