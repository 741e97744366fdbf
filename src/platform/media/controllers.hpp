#pragma once
// The game controllers SDL knows, opened as they come and closed as they go. A
// controller that is there when the set is made comes as an event like one
// plugged in later, so both are handled alike.

#include <SDL.h>

#include <vector>

namespace media {

class ControllerSet {
 public:
  // Without a controller subsystem there are simply no controllers.
  ControllerSet();
  ~ControllerSet();
  ControllerSet(const ControllerSet&) = delete;
  ControllerSet& operator=(const ControllerSet&) = delete;

  // A controller coming or going; answers whether the event was one of these.
  bool handleDevice(const SDL_Event& event);
  // The controllers plugged in now, in the order they came.
  const std::vector<SDL_GameController*>& open() const { return open_; }

 private:
  bool ready_ = false;
  std::vector<SDL_GameController*> open_;
};

}  // namespace media
