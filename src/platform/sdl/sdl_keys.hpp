#pragma once
// Keys from the window as the console's code points (keys.hpp): characters come
// as text input, the keys without one from their key presses.

#include <optional>

union SDL_Event;

namespace vanto::sdl_keys {

// The key a key press stands for when it gives no text: Enter, Backspace, Tab,
// Escape, kPaste for Ctrl+V and Shift+Insert, or kSpecialBase + the PC key
// number for arrows, function keys and the like. Nothing for keys that give text (that arrives as
// text input) and for keys that are no key of their own (Shift, Ctrl, ...).
std::optional<char32_t> keyWithoutText(const SDL_Event& keyDown);

}  // namespace vanto::sdl_keys
