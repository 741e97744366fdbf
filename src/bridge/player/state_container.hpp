#pragma once
// A saved state in nirk's own small container, so that a state is given to
// the core only when it is whole and was made by the same core on the same
// ROM: a core that is handed another game's state, or a damaged one, may
// crash, or take it and put another game's battery memory in place of this
// one's.
//
// The file, numbers little-endian:
//   0   "NIRKSTAT"                       the magic word
//   8   version                   u16   1
//   10  the ROM's global checksum u16   the sum of its bytes, as the header's
//   12  the ROM's size            u32
//   16  the core's name's length  u8    then the name ("mGBA")
//   17+n  the state's length      u32
//   21+n  CRC-32                  u32   of every other byte of the file
//   25+n  the core's state
//
// A file without the magic word is a bare state, as nirk wrote them before
// the container: it is taken only when its size is exactly the core's.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nirk::player {

// Whose states a session takes: the ROM's and the core's.
struct StateOwner {
  std::uint16_t romChecksum = 0;
  std::uint32_t romSize = 0;
  std::string coreName;
  std::size_t coreStateSize = 0;  // what the core's own states measure
};

std::vector<std::uint8_t> packState(const StateOwner& owner, std::span<const std::uint8_t> state);

// The core's state inside `file`, or nothing with the reason in Portuguese
// ("é de outra ROM") when it must not reach the core.
std::optional<std::span<const std::uint8_t>> unpackState(const StateOwner& owner,
                                                         std::span<const std::uint8_t> file,
                                                         std::string& reason);

// The CRC-32 of zlib and PNG.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace nirk::player
