#pragma once
// Sends what was drawn on an SDL window's surface to the display: the whole
// surface after a full repaint, else only the rectangle a frame's changed part
// was scaled to, so that a picture that hardly moves costs the display little.

#include "platform/media/frame_scaler.hpp"

struct SDL_Window;

namespace media {

// `whole`: the surface was painted whole, bars and all; otherwise `written` is
// the rectangle painted (nothing is sent when it is empty). False when the
// surface went stale under it (the window was resized meanwhile): the caller
// gets it anew and paints it whole.
bool sendSurface(SDL_Window* window, bool whole, PixelRect written);

}  // namespace media
