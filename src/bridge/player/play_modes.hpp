#pragma once
// The two ways nirk plays an opened game. Each returns nirk's exit status.

#include <string>

#include "bridge/player/game_session.hpp"

namespace nirk::player {

// In a window, with sound, keys and controllers, until the player ends it.
int playInWindow(GameSession& game);

struct HeadlessRun {
  long refreshes = 0;
  std::string wavFile;  // "" for none
  std::string pngFile;  // "" for none
};

// `run.refreshes` refreshes as fast as the machine allows, with no window and
// no sound device; the sound as the speakers would get it in a WAV file, the
// last picture shown in a PNG.
int playHeadless(GameSession& game, const HeadlessRun& run);

// The keys' part of `nirk --help`, a line a key.
std::string keyHelp();

}  // namespace nirk::player
