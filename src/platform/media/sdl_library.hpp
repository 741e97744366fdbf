#pragma once
// SDL itself, for as long as a window uses it: held first and let go of last,
// so that SDL_Quit comes after every window, device and controller in it.

#include <SDL.h>

namespace media {

struct SdlLibrary {
  SdlLibrary() = default;
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
  ~SdlLibrary() { SDL_Quit(); }
};

}  // namespace media
