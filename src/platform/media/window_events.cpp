/*
 * Sorts SDL events into what a window must do about them, keeping no state; events that are
 * neither a quit nor a window event mean nothing here.
 */
#include "platform/media/window_events.hpp"

#include <SDL.h>

namespace media {

WindowEventMeaning windowEventMeaning(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return WindowEventMeaning::Close;
  if (event.type != SDL_WINDOWEVENT) return WindowEventMeaning::None;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return WindowEventMeaning::Close;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      return WindowEventMeaning::Uncovered;
    case SDL_WINDOWEVENT_RESIZED:
    // SDL follows this event with RESIZED when the user or window manager did the resizing, so one
    // change can answer Repaint twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      return WindowEventMeaning::Repaint;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return WindowEventMeaning::FocusLost;
    default:
      return WindowEventMeaning::None;
  }
}

}  // namespace media
