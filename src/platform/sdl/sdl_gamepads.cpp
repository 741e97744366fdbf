/*
 * Folds all open controllers into one answer by asking SDL for their state at the moment of the
 * call: push() gives the combined stick and d-pad reading, anyHolds() a button's.
 */
#include "platform/sdl/sdl_gamepads.hpp"

#include <algorithm>
#include <cstdlib>

namespace vanto {

PadPush SdlGamepads::push() const {
  PadPush push;
  for (SDL_GameController* controller : controllers_.open()) {
    int x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    // The controller leaning furthest wins.
    if (std::abs(x) + std::abs(y) > std::abs(push.stickX) + std::abs(push.stickY)) {
      // The comparison is strict, so a tie keeps the earlier controller: 3000 + 4000 beats 6000 +
      // 0, but not 7000 + 0.
      push.stickX = x;
      push.stickY = y;
    }
    // D-pads add up instead: left on one controller and right on another set both flags.
    push.left |= SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
    push.right |= SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
    push.up |= SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
    push.down |= SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
  }
  return push;
}

bool SdlGamepads::anyHolds(SDL_GameControllerButton button) const {
  const auto& open = controllers_.open();
  return std::any_of(open.begin(), open.end(), [button](SDL_GameController* controller) {
    return SDL_GameControllerGetButton(controller, button) != 0;
  });
}

}  // namespace vanto
