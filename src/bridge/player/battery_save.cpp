/*
 * Keeps a copy of the memory as last loaded or written in `written_`, against which changed
 * compares. load sets that copy first, so it has to run before changed means anything; write
 * renews it once the file is replaced.
 */
#include "bridge/player/battery_save.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "bridge/player/atomic_file.hpp"
#include "bridge/player/system_reason.hpp"

namespace nirk::player {

std::string besideRom(const std::string& romPath, const std::string& extension) {
  const std::size_t slash = romPath.find_last_of('/');
  const std::size_t dot = romPath.find_last_of('.');
  // The dot has to belong to the file name: "my.games/GAME" has no extension, and neither has
  // "dir/.gb".
  const bool hasExtension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? romPath.substr(0, dot) : romPath) + extension;
}

bool BatterySave::load(std::span<std::uint8_t> memory, std::string& error) {
  // Taken before the file is opened, so that without a file the starting memory counts as
  // unchanged.
  written_.assign(memory.begin(), memory.end());
  std::FILE* file = std::fopen(path_.c_str(), "rb");
  if (!file) {
    if (errno == ENOENT) return true;
    error = systemReason(errno);
    return false;
  }
  std::vector<std::uint8_t> bytes(memory.size());
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    error = systemReason(EIO);
    return false;
  }
  // A shorter file (another emulator's, say) fills what it has; the rest
  // stays as the game starts it.
  std::copy_n(bytes.begin(), got, memory.begin());
  written_.assign(memory.begin(), memory.end());
  return true;
}

bool BatterySave::changed(std::span<const std::uint8_t> memory) const {
  return !std::equal(memory.begin(), memory.end(), written_.begin(), written_.end());
}

bool BatterySave::write(std::span<const std::uint8_t> memory, std::string& error) {
  // A failed write leaves `written_` alone, so changed still answers true.
  if (!replaceFile(path_, memory, error)) return false;
  written_.assign(memory.begin(), memory.end());
  return true;
}

}  // namespace nirk::player
