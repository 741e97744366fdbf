#pragma once
// The game controllers SDL knows, opened as they come and closed as they go. Any
// of them drives the pointer: the left stick and the d-pad push it, A is the left
// button and B the right, and Start answers a prompt that waits for a key or a
// click. SDL delivers their events only while the window has the keyboard focus,
// so a game played in another window does not move the pointer.

#include <SDL.h>

#include "platform/media/controllers.hpp"
#include "platform/sdl/pointer_glide.hpp"

namespace vanto {

class SdlGamepads {
 public:
  // A controller coming or going; answers whether the event was one of these.
  bool handleDevice(const SDL_Event& event) { return controllers_.handleDevice(event); }
  // What the sticks and d-pads push, all controllers together.
  PadPush push() const;
  // Whether any controller holds `button` down.
  bool anyHolds(SDL_GameControllerButton button) const;
  // Whether any controller is open.
  bool any() const { return !controllers_.open().empty(); }

 private:
  media::ControllerSet controllers_;
};

}  // namespace vanto
