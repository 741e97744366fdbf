/*
 * Keeps a list of open controllers in step with SDL's device events: an arrival opens and appends
 * one, a departure erases and closes it, and the destructor closes those left before it lets the
 * subsystem go.
 */
#include "platform/media/controllers.hpp"

#include <algorithm>

namespace media {

ControllerSet::ControllerSet() {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

ControllerSet::~ControllerSet() {
  for (SDL_GameController* controller : open_) SDL_GameControllerClose(controller);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerSet::handleDevice(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    if (!ready_) return true;
    // For an arrival `which` is a device index, for a removal an instance id, so the two branches
    // look the controller up differently.
    if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
      if (std::find(open_.begin(), open_.end(), controller) == open_.end()) {
        open_.push_back(controller);
      } else {
        SDL_GameControllerClose(controller);  // opened twice: keep one reference
      }
    }
    return true;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
    auto found = std::find(open_.begin(), open_.end(), gone);
    if (gone && found != open_.end()) {
      open_.erase(found);
      SDL_GameControllerClose(gone);
    }
    return true;
  }
  return false;
}

}  // namespace media
