#include "platform/sdl/sdl_gamepads.hpp"

#include <algorithm>
#include <cstdlib>

namespace vanto {

SdlGamepads::SdlGamepads() {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // The controllers already there come as SDL_CONTROLLERDEVICEADDED events.
}

SdlGamepads::~SdlGamepads() {
  for (SDL_GameController* controller : open_) SDL_GameControllerClose(controller);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::handleDevice(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
      if (std::find(open_.begin(), open_.end(), controller) == open_.end()) {
        open_.push_back(controller);
      } else {
        SDL_GameControllerClose(controller);  // opened twice: keep one reference
      }
    }
    return true;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
    auto found = std::find(open_.begin(), open_.end(), gone);
    if (gone && found != open_.end()) {
      open_.erase(found);
      SDL_GameControllerClose(gone);
    }
    return true;
  }
  return false;
}

PadPush SdlGamepads::push() const {
  PadPush push;
  for (SDL_GameController* controller : open_) {
    int x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    // The controller leaning furthest wins.
    if (std::abs(x) + std::abs(y) > std::abs(push.stickX) + std::abs(push.stickY)) {
      push.stickX = x;
      push.stickY = y;
    }
    push.left |= SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
    push.right |= SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
    push.up |= SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
    push.down |= SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
  }
  return push;
}

int SdlGamepads::heldButtons() const {
  int bits = 0;
  for (SDL_GameController* controller : open_) {
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_A)) bits |= 1;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_B)) bits |= 2;
  }
  return bits;
}

}  // namespace vanto
