#pragma once
// What a window event asks of a program that shows a frame: the one decision,
// for Vanto's window and the game's alike, of which events close the window
// and which ask for it to be painted anew.

union SDL_Event;

namespace media {

enum class WindowEventMeaning {
  None,       // nothing the window must do
  Close,      // the user closed the window, or the session asks the program to end
  Repaint,    // resized, maximized or restored: paint it whole at its size of now
  Uncovered,  // shown or uncovered: paint it whole; the first says it is on the screen
  FocusLost,  // the keyboard went to another window: no key stays held
};

WindowEventMeaning windowEventMeaning(const SDL_Event& event);

}  // namespace media
