#pragma once
// Files replaced whole: written under a temporary name in the same folder,
// flushed to the disk, then renamed over the old one, so that a crash or a full
// disk leaves the old file or the new one, never a piece.

#include <cstdint>
#include <span>
#include <string>

namespace nirk::player {

// False, and why (in Portuguese) in `error`, when the file could not be
// replaced; the old one is then untouched.
bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace nirk::player
