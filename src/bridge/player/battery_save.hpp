#pragma once
// The cartridge's battery-backed memory in its file beside the ROM, named and
// laid out as mGBA's own (the raw memory in "GAME.sav" for "GAME.gb"), so
// that saves carry over between the two.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nirk::player {

// "dir/GAME.gb" -> "dir/GAME" + extension (extension with its dot).
std::string besideRom(const std::string& romPath, const std::string& extension);

class BatterySave {
 public:
  explicit BatterySave(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // Fills `memory` from the file, if there is one. False, and why in
  // `error`, when a file is there but cannot be read.
  bool load(std::span<std::uint8_t> memory, std::string& error);

  // Whether `memory` differs from what was loaded or last written: a game
  // that never writes its save makes no file.
  bool changed(std::span<const std::uint8_t> memory) const;

  // Replaces the file with `memory`. False, and why in `error`, when it
  // cannot; it is then tried again at the next write.
  bool write(std::span<const std::uint8_t> memory, std::string& error);

 private:
  std::string path_;
  std::vector<std::uint8_t> written_;
};

}  // namespace nirk::player
