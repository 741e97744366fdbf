#include "bridge/player/window/window_keys.hpp"

namespace nirk::player {

KeyMeaning keyMeaning(SDL_Keycode key, Uint16 modifiers) {
  KeyMeaning meaning;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  switch (key) {
    case SDLK_UP:
      meaning.button = kPadUp;
      break;
    case SDLK_DOWN:
      meaning.button = kPadDown;
      break;
    case SDLK_LEFT:
      meaning.button = kPadLeft;
      break;
    case SDLK_RIGHT:
      meaning.button = kPadRight;
      break;
    case SDLK_x:
      meaning.button = kPadA;
      break;
    case SDLK_z:
      meaning.button = kPadB;
      break;
    case SDLK_BACKSPACE:
      meaning.button = kPadSelect;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) {
        meaning.command = WindowCommand::ToggleFullScreen;
      } else {
        meaning.button = kPadStart;
      }
      break;
    case SDLK_TAB:
      meaning.fastForward = true;
      break;
    case SDLK_ESCAPE:
      meaning.command = WindowCommand::End;
      break;
    case SDLK_F11:
      meaning.command = WindowCommand::ToggleFullScreen;
      break;
    case SDLK_F12:
      meaning.command = WindowCommand::Screenshot;
      break;
    case SDLK_p:
      meaning.command = WindowCommand::TogglePause;
      break;
    default:
      if (key >= SDLK_F1 && key <= SDLK_F9) {
        meaning.command = shift ? WindowCommand::SaveState : WindowCommand::LoadState;
        meaning.slot = static_cast<int>(key - SDLK_F1) + 1;
      }
      break;
  }
  return meaning;
}

void KeyboardPad::pressed(SDL_Keycode key, Uint16 modifiers) {
  const KeyMeaning meaning = keyMeaning(key, modifiers);
  held_ |= meaning.button;
  tapped_ |= meaning.button;
  if (meaning.fastForward) fastForward_ = true;
}

void KeyboardPad::released(SDL_Keycode key, Uint16 modifiers) {
  const KeyMeaning meaning = keyMeaning(key, modifiers);
  // Enter let go with Alt still held was pressed as Start all the same.
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    held_ &= ~static_cast<PadState>(kPadStart);
  }
  held_ &= ~meaning.button;
  if (meaning.fastForward) fastForward_ = false;
}

void KeyboardPad::releaseAll() {
  held_ = 0;
  fastForward_ = false;
}

PadState KeyboardPad::takeForRefresh() {
  const PadState pad = held_ | tapped_;
  tapped_ = 0;
  return pad;
}

}  // namespace nirk::player
