/*
 * Attaches and detaches SDL virtual controllers, and drains SDL's event queue into the callback
 * after each change. plugged_ holds what plugIn opened; the destructor empties it through unplug,
 * so the callback must still be usable at that point.
 */
#include "support/virtual_joysticks.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace vanto::testing {

VirtualJoysticks::VirtualJoysticks(std::function<void(const SDL_Event&)> onEvent)
    : onEvent_(std::move(onEvent)) {}

VirtualJoysticks::~VirtualJoysticks() {
  while (!plugged_.empty()) unplug(plugged_.back());
}

SDL_Joystick* VirtualJoysticks::plugIn() {
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  EXPECT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  EXPECT_NE(joystick, nullptr) << SDL_GetError();
  plugged_.push_back(joystick);
  pump();
  return joystick;
}

void VirtualJoysticks::unplug(SDL_Joystick* joystick) {
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  SDL_JoystickClose(joystick);
  // Device indexes shift as joysticks come and go, so the index is found again by instance ID,
  // read above while the joystick was still open.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  plugged_.erase(std::find(plugged_.begin(), plugged_.end(), joystick));
  pump();
}

void VirtualJoysticks::pump() {
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PollEvent(&event)) onEvent_(event);
}

}  // namespace vanto::testing
