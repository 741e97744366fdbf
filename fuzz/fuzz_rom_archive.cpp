// What the player reads of an archive it is given, from any bytes: either one
// ROM no larger than a cartridge, named among the archive's ROMs and first of
// them by name, or a line that says why not. Nothing it reads runs away.

#include <cstdint>
#include <span>
#include <string>

#include "bridge/player/rom_archive.hpp"
#include "bridge/player/rom_image.hpp"
#include "fuzz_input.hpp"
#include "platform/text/name_pattern.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::optional<nirk::player::ArchivedRom> rom =
      nirk::player::readRomArchive(std::span<const std::uint8_t>(data, size), "fuzz.gb.gz", error);
  FUZZ_CHECK(rom.has_value() == error.empty());
  if (!rom) return 0;
  FUZZ_CHECK(rom->bytes.size() <= nirk::player::kLargestRom);
  FUZZ_CHECK(rom->others.size() < static_cast<std::size_t>(nirk::player::kMostEntries));
  for (const std::string& other : rom->others) {
    FUZZ_CHECK(!vanto::nameLessIgnoringCase(other, rom->name));
  }
  return 0;
}
