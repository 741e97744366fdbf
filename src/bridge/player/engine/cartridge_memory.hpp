#pragma once
// What a cartridge keeps when the Game Boy is off, read from its header as the
// hardware has it: whether a battery holds it, how many bytes of RAM there
// are, and whether a clock (MBC3's) ticks beside them. A battery save holds
// exactly this, however much a core shows: a byte more would be the
// process's memory, not the cartridge's.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nirk::player {

// The largest cartridge ROM a Game Boy mapper can address.
inline constexpr std::size_t kLargestRom = 8 * 1024 * 1024;

struct CartridgeMemory {
  std::uint8_t type = 0;     // the header's cartridge type (0x147)
  std::uint8_t ramSize = 0;  // the header's RAM-size byte (0x149)
  bool battery = false;      // a battery keeps the RAM (and the clock)
  std::size_t ramBytes = 0;  // the RAM the game sees (MBC2: 512 half-bytes, a byte each)
  bool clock = false;        // MBC3's clock, which a save file holds after the RAM
};

// From the header bytes (at least a header's worth).
CartridgeMemory cartridgeMemory(std::uint8_t type, std::uint8_t ramSize);

// "MBC1", "HuC3", "tipo 0x07" for a type no cartridge has: the mapper's name.
std::string mapperName(std::uint8_t type);

// "MBC6 com 32 KiB de RAM (tipo 0x20, RAM 0x03)": the cartridge as a line
// names it.
std::string cartridgeLine(const CartridgeMemory& cartridge);

}  // namespace nirk::player
