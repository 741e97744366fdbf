#pragma once
// The game controllers as Game Boy buttons: the d-pad or the left stick, A, B,
// Start, and Back as Select, of every controller plugged in, the keyboard's
// beside them. A controller plugged in while the game runs plays at once.

#include <SDL.h>

#include "bridge/player/game_session.hpp"
#include "platform/media/controllers.hpp"

namespace nirk::player {

class ControllerPad {
 public:
  // A controller coming or going, or a button pressed; answers whether the
  // event was one of the controllers'.
  bool handle(const SDL_Event& event);
  // The buttons for the next refresh: what the controllers hold now, and what
  // was pressed since the last refresh and let go of already.
  PadState takeForRefresh();

  // The left stick counts as the d-pad beyond this lean (a third of its way).
  static constexpr int kStickLean = 10923;

 private:
  PadState held() const;

  media::ControllerSet controllers_;
  PadState tapped_ = 0;
};

// The button of the game a controller's button is, 0 for none.
PadState controllerButton(int button);

}  // namespace nirk::player
