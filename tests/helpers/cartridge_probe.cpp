// Plays a ROM on one core for a second, in a process of its own so that a
// core that crashes on a cartridge takes only this down, and prints what the
// core made of the cartridge:
//
//   cartridge_probe CORE.so ROM.gb
//
// prints the core's name on a line, then "refused" when the core does not
// take the ROM, else "battery N" with the bytes of battery memory the core
// shows. Ends with 0 when it got so far.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bridge/player/engine/game_core.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cartridge_probe CORE.so ROM.gb\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::vector<std::uint8_t> rom((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
  std::string error;
  std::unique_ptr<nirk::player::GameCore> core = nirk::player::GameCore::open(argv[1], error);
  if (!core) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::printf("%s\n", core->name().c_str());
  std::fflush(stdout);
  if (!core->loadGame(argv[2], rom, nirk::player::CoreModel::GameBoy, error)) {
    std::printf("refused\n");
    return 0;
  }
  for (int frame = 0; frame < 60; ++frame) core->runFrame(0);
  // Every byte read, as a save's write would: memory beyond the core's
  // buffer shows here under the sanitizers.
  const std::span<std::uint8_t> memory = core->batteryMemory();
  volatile unsigned sum = 0;
  for (std::uint8_t byte : memory) sum = sum + byte;
  std::printf("battery %zu\n", memory.size());
  return 0;
}
