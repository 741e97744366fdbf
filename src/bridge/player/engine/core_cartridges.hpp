#pragma once
// What nirk knows of how each core keeps a cartridge's memory, found by
// playing every cartridge type and RAM size on it (the cartridge test does so
// again on every build): which cartridges a core mishandles outright, and how
// many bytes of battery memory it shows for one it keeps as the hardware does.

#include <cstddef>
#include <string>

#include "bridge/player/engine/cartridge_memory.hpp"

namespace nirk::player {

// True where the core ("mGBA", "Gambatte", by the name it gives) is known to
// crash on the cartridge or to show memory it does not have: it must not
// play it.
bool coreMishandles(const std::string& coreName, const CartridgeMemory& cartridge);

// The bytes of battery memory the core shows for the cartridge when it keeps
// what the hardware has: the RAM, with MBC2's 512 half-bytes two to a byte
// where the core packs them. Neither core keeps MBC3's clock in that memory.
std::size_t coreBatteryBytes(const std::string& coreName, const CartridgeMemory& cartridge);

}  // namespace nirk::player
