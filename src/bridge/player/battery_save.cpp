#include "bridge/player/battery_save.hpp"

#include <algorithm>

#include "platform/files/file_replacement.hpp"
#include "platform/files/regular_file.hpp"

namespace nirk::player {
namespace {

// Far more than any cartridge holds with anything another emulator adds; a
// longer file is no save of ours, and is left alone.
constexpr std::size_t kLargestSave = 4 * 1024 * 1024;

}  // namespace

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
  written_.assign(memory.begin(), memory.end());
  vanto::RegularFile file(readFrom_);
  if (file.missing()) return true;
  std::vector<std::uint8_t> bytes;
  bool tooLarge = false;
  if (!file.isOpen() || !file.readAll(bytes, kLargestSave, tooLarge)) {
    error = file.reason();
  } else if (tooLarge) {
    error = "o arquivo é grande demais para um save";
  }
  if (!error.empty()) {
    memoryOnly_ = true;
    return false;
  }
  // A shorter file (another emulator's, say) fills what it has; the rest
  // stays as the game starts it. A longer one keeps what lies past the
  // cartridge's memory for the next write.
  const std::size_t used = std::min(bytes.size(), memory.size());
  std::copy_n(bytes.begin(), used, memory.begin());
  beyond_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(used), bytes.end());
  written_.assign(memory.begin(), memory.end());
  return true;
}

bool BatterySave::changed(std::span<const std::uint8_t> memory) const {
  return !std::equal(memory.begin(), memory.end(), written_.begin(), written_.end());
}

bool BatterySave::write(std::span<const std::uint8_t> memory, std::string& error) {
  if (memoryOnly_) {
    error = "o save que lá está não pôde ser lido";
    return false;
  }
  std::vector<std::uint8_t> bytes(memory.begin(), memory.end());
  bytes.insert(bytes.end(), beyond_.begin(), beyond_.end());
  try {
    vanto::replaceFile(path_, bytes);
  } catch (const vanto::FileFailure& failure) {
    error = failure.reason;
    return false;
  }
  written_.assign(memory.begin(), memory.end());
  return true;
}

}  // namespace nirk::player
