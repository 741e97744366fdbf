#include "platform/sdl/sdl_keys.hpp"

#include <SDL.h>

#include "platform/keys.hpp"

namespace vanto::sdl_keys {

namespace {

// The numbers the PC keyboard has always given for its keys without a character.
std::optional<int> pcKeyNumber(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F10) return 59 + (key - SDLK_F1);
  switch (key) {
    case SDLK_F11:
      return 133;
    case SDLK_F12:
      return 134;
    case SDLK_HOME:
      return 71;
    case SDLK_UP:
      return 72;
    case SDLK_PAGEUP:
      return 73;
    case SDLK_LEFT:
      return 75;
    case SDLK_RIGHT:
      return 77;
    case SDLK_END:
      return 79;
    case SDLK_DOWN:
      return 80;
    case SDLK_PAGEDOWN:
      return 81;
    case SDLK_INSERT:
      return 82;
    case SDLK_DELETE:
      return 83;
    default:
      return std::nullopt;
  }
}

// With NumLock off the keypad's digit keys give no text: they are the keys
// printed under the digits.
std::optional<int> keypadNavigation(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7:
      return 71;  // Home
    case SDLK_KP_8:
      return 72;  // Up
    case SDLK_KP_9:
      return 73;  // PgUp
    case SDLK_KP_4:
      return 75;  // Left
    case SDLK_KP_5:
      return 76;
    case SDLK_KP_6:
      return 77;  // Right
    case SDLK_KP_1:
      return 79;  // End
    case SDLK_KP_2:
      return 80;  // Down
    case SDLK_KP_3:
      return 81;  // PgDn
    case SDLK_KP_0:
      return 82;  // Ins
    case SDLK_KP_PERIOD:
      return 83;  // Del
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<char32_t> keyWithoutText(const SDL_Event& keyDown) {
  SDL_Keycode key = keyDown.key.keysym.sym;
  const Uint16 mod = keyDown.key.keysym.mod;
  // Ctrl+V and Shift+Insert paste; with Alt held Ctrl may be part of AltGr.
  if (key == SDLK_v && (mod & KMOD_CTRL) && !(mod & KMOD_ALT)) return keys::kPaste;
  if (key == SDLK_INSERT && (mod & KMOD_SHIFT)) return keys::kPaste;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return keys::kEnter;
    case SDLK_BACKSPACE:
      return keys::kBackspace;
    case SDLK_TAB:
      return keys::kTab;
    case SDLK_ESCAPE:
      return keys::kEscape;
    default:
      break;
  }
  std::optional<int> number = pcKeyNumber(key);
  if (!number && !(mod & KMOD_NUM)) number = keypadNavigation(key);
  if (number) return keys::kSpecialBase + static_cast<char32_t>(*number);
  return std::nullopt;
}

}  // namespace vanto::sdl_keys
