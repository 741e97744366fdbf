#pragma once
// The looks a core offers a plain Game Boy game, as each core names them among
// its options: its palettes in their order, and the ghosting of the LCD,
// whose pixels faded slowly. Each answers the line that tells the change.

#include <string>

#include "bridge/player/engine/game_core.hpp"

namespace nirk::player {

// The core's next palette after the one in force (after the last, the first
// again); a core without palettes says so.
std::string nextPalette(GameCore& core);

// The LCD's ghosting on, or off again; a core without it says so.
std::string toggleGhosting(GameCore& core);

}  // namespace nirk::player
