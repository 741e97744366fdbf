#pragma once
// What the game window's keys mean: the keyboard's Game Boy buttons, as
// mgba-sdl has them by default so that habits carry over, and the keys that
// work the window and the game.

#include <SDL.h>

#include <string>

#include "bridge/player/game_session.hpp"

namespace nirk::player {

enum class WindowCommand {
  None,
  End,               // Escape
  ToggleFullScreen,  // F11, Alt+Enter
  Screenshot,        // F12
  SaveState,         // Shift+F1 to Shift+F9
  LoadState,         // F1 to F9
  TogglePause,       // P
};

struct KeyMeaning {
  PadState button = 0;       // the Game Boy button the key holds, if any
  bool fastForward = false;  // Tab: held, the game runs as fast as it can
  WindowCommand command = WindowCommand::None;
  int slot = 0;  // the state's slot, 1 to 9
};

KeyMeaning keyMeaning(SDL_Keycode key, Uint16 modifiers);

// The keys' part of `nirk --help`, a line a key.
std::string keyHelp();

// The buttons the keyboard holds. A button pressed and let go between two
// refreshes still reaches the game at the next one.
class KeyboardPad {
 public:
  // A key went down or up (repeats are no new presses).
  void pressed(SDL_Keycode key, Uint16 modifiers);
  void released(SDL_Keycode key, Uint16 modifiers);
  // The window lost the keyboard: nothing stays held.
  void releaseAll();

  // The buttons for the next refresh; forgets the presses already let go of.
  PadState takeForRefresh();
  bool fastForward() const { return fastForward_; }

 private:
  PadState held_ = 0;
  PadState tapped_ = 0;  // pressed since the last refresh
  bool fastForward_ = false;
};

}  // namespace nirk::player
