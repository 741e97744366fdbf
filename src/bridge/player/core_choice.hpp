#pragma once
// The core that plays a ROM: the first one found that takes the ROM, is not
// known to mishandle its cartridge, and shows exactly the battery memory the
// cartridge has. A core that fails any of these is closed and the next one
// tried, so a cartridge one core cannot keep plays on the other.

#include <memory>
#include <string>
#include <vector>

#include "bridge/player/engine/game_core.hpp"
#include "bridge/player/rom_image.hpp"

namespace nirk::player {

struct CoreChoice {
  std::unique_ptr<GameCore> core;  // the game loaded, or nothing
  std::string error;               // the line that says why there is none
  int exitStatus = 0;              // and the status to end with
};

// Tries the core files `corePaths` in turn on `rom`, read from `romPath`.
CoreChoice chooseCore(const std::vector<std::string>& corePaths, const std::string& romPath,
                      const RomImage& rom, CoreModel model);

}  // namespace nirk::player
