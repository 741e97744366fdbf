#include "bridge/player/core_choice.hpp"

#include <cstdio>

#include "bridge/player/engine/core_cartridges.hpp"

namespace nirk::player {
namespace {

void passOnLog(GameCore& core) {
  // The core's own words are in English and for whoever debugs it: the
  // error stream, not the player's screen.
  for (const std::string& line : core.takeLog()) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

CoreChoice chooseCore(const std::vector<std::string>& corePaths, const std::string& romPath,
                      const RomImage& rom, CoreModel model) {
  CoreChoice choice;
  bool cartridgeRefused = false;
  for (const std::string& path : corePaths) {
    std::string error;
    std::unique_ptr<GameCore> core = GameCore::open(path, error);
    if (!core) {
      choice.error = "Não foi possível abrir o núcleo " + path + ": " + error;
      choice.exitStatus = 127;
      continue;
    }
    // Known first, before the core is given the ROM: some of these crash it.
    if (coreMishandles(core->name(), rom.cartridge)) {
      cartridgeRefused = true;
      continue;
    }
    if (!core->loadGame(romPath, rom.bytes, model, error)) {
      passOnLog(*core);
      choice.error = error;
      choice.exitStatus = 1;
      continue;
    }
    if (rom.cartridge.battery &&
        core->batteryMemory().size() != coreBatteryBytes(core->name(), rom.cartridge)) {
      cartridgeRefused = true;
      continue;
    }
    choice.core = std::move(core);
    return choice;
  }
  if (cartridgeRefused) {
    choice.error = "O núcleo não trata este tipo de cartucho: " + cartridgeLine(rom.cartridge);
    choice.exitStatus = 1;
  }
  return choice;
}

}  // namespace nirk::player
