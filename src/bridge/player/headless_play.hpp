#pragma once
// The game played with no window and no sound device, for tests and scripts.

#include <string>

#include "bridge/player/game_session.hpp"

namespace nirk::player {

struct HeadlessRun {
  long refreshes = 0;
  std::string wavFile;  // "" for none
  std::string pngFile;  // "" for none
};

// `run.refreshes` refreshes as fast as the machine allows; the sound as the
// speakers would get it in a WAV file, the last picture shown in a PNG.
// Answers nirk's exit status.
int playHeadless(GameSession& game, const HeadlessRun& run);

}  // namespace nirk::player
