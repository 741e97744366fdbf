#pragma once
// A Game Boy ROM file read whole and checked, and what its header says.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/player/engine/cartridge_memory.hpp"
#include "bridge/player/engine/game_core.hpp"

namespace nirk::player {

struct RomImage {
  std::vector<std::uint8_t> bytes;
  std::string title;                 // the header's title, printable ASCII, trimmed
  bool forColour = false;            // 0x143: 0x80 (also plays on the plain Game Boy) or 0xC0
  bool colourOnly = false;           // 0x143: 0xC0
  bool forSuperGameBoy = false;      // 0x146 = 0x03 with the new licensee code 0x33 at 0x14B
  bool headerChecksumGood = false;   // 0x14D, as the boot ROM checks it
  bool globalChecksumGood = false;   // 0x14E-0x14F, which nothing on the machine checks
  std::uint16_t globalChecksum = 0;  // the sum of the bytes as they are, which names the ROM
  CartridgeMemory cartridge;         // 0x147 and 0x149: what the cartridge keeps
  // For a ROM read from a .zip, .7z or .gz: its name there, and the other
  // ROMs the archive holds, by name.
  std::string archivedName;
  std::vector<std::string> archivedOthers;
};

// Reads and checks the ROM at `path`, or the first by name in the archive at
// `path` (rom_archive.hpp): nothing, with the line that says why in `error`,
// for a file that cannot be read, is a folder, is empty, is larger than any
// cartridge, is an archive that gives no ROM, or is no Game Boy ROM (too short
// for a header, or without the start of the logo every boot ROM compares).
std::optional<RomImage> readRomImage(const std::string& path, std::string& error);

// The header read from `bytes` (at least a header's worth).
RomImage describeRom(std::vector<std::uint8_t> bytes);

// The model to play on: colour for a colour game unless -nocgb, else the Super
// Game Boy for a game made for it unless -nosgb, else the plain Game Boy.
CoreModel chooseModel(const RomImage& rom, bool noColour, bool noSuperGameBoy);

}  // namespace nirk::player
