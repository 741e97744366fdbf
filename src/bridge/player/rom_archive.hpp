#pragma once
// A Game Boy ROM kept in a .zip, a .7z or a .gz, as ROM collections are kept:
// read from the archive's bytes in memory, never unpacked to a file. Of
// several ROMs the first by name is played. Whatever could make the reading
// run away or play something else is refused with the line that says why:
// a ROM larger than any cartridge, an archive that would unpack to far more
// than it could hold (a bomb), an archive inside the archive, an entry locked
// by a password, an archive that is broken.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nirk::player {

// The largest archive file read: a collection of a few large ROMs fits.
inline constexpr std::size_t kLargestArchive = 64 * 1024 * 1024;
// The most its entries may say they unpack to, all together, and the most
// entries it may have: skipping the entries before the ROM costs no more.
inline constexpr std::uint64_t kLargestUnpacked = 64 * 1024 * 1024;
inline constexpr int kMostEntries = 10000;

struct ArchivedRom {
  std::string name;                 // the ROM's name in the archive ("jogos/Tetris.gb")
  std::vector<std::string> others;  // the names of the archive's other ROMs, by name
  std::vector<std::uint8_t> bytes;  // at most kLargestRom
};

// Whether `bytes` begin as a zip, a 7z or a gzip file does.
bool looksLikeArchive(std::span<const std::uint8_t> bytes);

// The ROM in `archive`, whose file is `path` (for the lines that say why, and
// for the name of a .gz's only entry, the file's name without ".gz").
// Nothing, with that line in `error`, when there is no ROM to play.
std::optional<ArchivedRom> readRomArchive(std::span<const std::uint8_t> archive,
                                          const std::string& path, std::string& error);

}  // namespace nirk::player
