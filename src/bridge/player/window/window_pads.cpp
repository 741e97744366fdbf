/*
 * Turns SDL controller events and polled state into one mask of buttons. Presses gather in tapped_
 * as events arrive, held() polls the open controllers, and takeForRefresh() joins the two and
 * empties tapped_, so a tap reaches one refresh only.
 */
#include "bridge/player/window/window_pads.hpp"

namespace nirk::player {

PadState controllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return kPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return kPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return kPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return kPadRight;
    case SDL_CONTROLLER_BUTTON_A:
      return kPadA;
    case SDL_CONTROLLER_BUTTON_B:
      return kPadB;
    case SDL_CONTROLLER_BUTTON_START:
      return kPadStart;
    case SDL_CONTROLLER_BUTTON_BACK:
      return kPadSelect;
    default:
      return 0;
  }
}

bool ControllerPad::handle(const SDL_Event& event) {
  if (controllers_.handleDevice(event)) return true;
  if (event.type == SDL_CONTROLLERBUTTONDOWN) {
    // A button without a counterpart adds 0, yet its event still counts as handled.
    tapped_ |= controllerButton(event.cbutton.button);
    return true;
  }
  // Releases and stick moves need no record, as held() reads the state afresh.
  return event.type == SDL_CONTROLLERBUTTONUP || event.type == SDL_CONTROLLERAXISMOTION;
}

PadState ControllerPad::held() const {
  PadState pad = 0;
  for (SDL_GameController* controller : controllers_.open()) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
      if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button))) {
        pad |= controllerButton(button);
      }
    }
    const int x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    if (x <= -kStickLean) pad |= kPadLeft;
    if (x >= kStickLean) pad |= kPadRight;
    // SDL's vertical axis grows downwards, so negative is up; -10923 counts as up, -10922 does
    // not.
    if (y <= -kStickLean) pad |= kPadUp;
    if (y >= kStickLean) pad |= kPadDown;
  }
  return pad;
}

PadState ControllerPad::takeForRefresh() {
  const PadState pad = held() | tapped_;
  tapped_ = 0;
  return pad;
}

}  // namespace nirk::player
