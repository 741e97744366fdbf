#pragma once
// The game in a window, with sound, keys and controllers.

#include "bridge/player/game_session.hpp"

namespace nirk::player {

// Plays `game` in a window until the player ends it (Escape, closing the
// window, SIGINT, SIGTERM or SIGHUP); the battery save is flushed on every way
// out. Answers nirk's exit status.
int playGameInWindow(WindowedGame& game);

}  // namespace nirk::player
