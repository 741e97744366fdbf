/*
 * Presents a window's surface through SDL, turning its zero-on-success results into true.
 */
#include "platform/media/window_surface.hpp"

#include <SDL.h>

namespace media {

bool sendSurface(SDL_Window* window, bool whole, PixelRect written) {
  if (whole) return SDL_UpdateWindowSurface(window) == 0;
  // Nothing to send counts as success; false would make the caller repaint everything.
  if (written.empty()) return true;
  const SDL_Rect rect{written.x, written.y, written.width, written.height};
  return SDL_UpdateWindowSurfaceRects(window, &rect, 1) == 0;
}

}  // namespace media
