#pragma once
// The cartridge's battery-backed memory in its file, named and laid out as
// mGBA's own (the raw memory in "GAME.sav" for "GAME.gb"), so that saves
// carry over between the two.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nirk::player {

// "dir/GAME.gb" -> "dir/GAME" + extension (extension with its dot).
std::string besideRom(const std::string& romPath, const std::string& extension);

class BatterySave {
 public:
  // Written to `path`; read from `readFrom`, the same file unless said.
  explicit BatterySave(std::string path, std::string readFrom = "")
      : path_(std::move(path)), readFrom_(readFrom.empty() ? path_ : std::move(readFrom)) {}
  const std::string& path() const { return path_; }
  const std::string& readFrom() const { return readFrom_; }

  // Fills `memory` from the file, if there is one. False, and why in
  // `error`, when a file is there but cannot be read: the save is then kept
  // in memory only, and this session writes nothing over that file.
  bool load(std::span<std::uint8_t> memory, std::string& error);
  bool memoryOnly() const { return memoryOnly_; }

  // Whether `memory` differs from what was loaded or last written: a game
  // that never writes its save makes no file.
  bool changed(std::span<const std::uint8_t> memory) const;

  // Replaces the file with `memory`, followed by whatever the file held past
  // it (another emulator's clock, say). False, and why in `error`, when it
  // cannot; it is then tried again at the next write.
  bool write(std::span<const std::uint8_t> memory, std::string& error);

 private:
  std::string path_;
  std::string readFrom_;
  std::vector<std::uint8_t> written_;
  std::vector<std::uint8_t> beyond_;  // the file's bytes past the cartridge's memory
  bool memoryOnly_ = false;
};

}  // namespace nirk::player
