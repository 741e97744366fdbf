#pragma once
// What the game window's keys mean: the keyboard's Game Boy buttons, as
// mgba-sdl has them by default so that habits carry over, and the keys that
// work the window and the game.

#include <SDL.h>

#include <string>
#include <vector>

#include "bridge/player/game_session.hpp"

namespace nirk::player {

enum class WindowCommand {
  None,
  End,                // Escape
  ToggleFullScreen,   // F11, Alt+Enter
  Screenshot,         // F12
  SaveState,          // Shift+F1 to Shift+F9
  LoadState,          // F1 to F9
  TogglePause,        // P
  ToggleFastForward,  // Shift+Tab
  StepRefresh,        // N, while paused
  ToggleSound,        // M
  VolumeDown,         // minus
  VolumeUp,           // plus
  NextPalette,        // F10
  ToggleGhosting,     // G
  ToggleDotMatrix,    // L
};

struct KeyMeaning {
  PadState button = 0;       // the Game Boy button the key holds, if any
  bool fastForward = false;  // Tab: held, the game runs as fast as it can
  bool rewind = false;       // backquote: held, the game runs backwards
  WindowCommand command = WindowCommand::None;
  int slot = 0;  // the state's slot, 1 to 9
};

// One key of the window, or a run of them (F1 to F9: slots 1 to 9).
struct KeyBinding {
  SDL_Keycode first;
  SDL_Keycode last;    // == first for a single key
  Uint16 modifier;     // 0: with or without any; else one of these held (KMOD_SHIFT)
  KeyMeaning meaning;  // the run's slot is counted from 1 at `first`
};

// One line of the keys' help and the keys it tells of. A line without keys
// tells of the game controllers.
struct KeyLine {
  const char* keys;  // as the help names them ("F1 a F9")
  const char* does;
  std::vector<KeyBinding> bindings;
};

// Every key of the game window, once, in the help's order.
const std::vector<KeyLine>& windowKeys();

// What `key` means with `modifiers` held: a binding that asks for a modifier
// held wins over one that does not.
KeyMeaning keyMeaning(SDL_Keycode key, Uint16 modifiers);

// The keys' part of `nirk --help`, a line each of windowKeys().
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
  bool rewinding() const { return rewinding_; }

 private:
  PadState held_ = 0;
  PadState tapped_ = 0;  // pressed since the last refresh
  bool fastForward_ = false;
  bool rewinding_ = false;
};

}  // namespace nirk::player
