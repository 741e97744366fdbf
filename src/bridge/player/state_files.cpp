/*
 * Keeps saved states in numbered slots and screenshots in numbered PNGs, under names besideRom
 * derives from the ROM's path. Reading and writing a slot share stateSlotFile for the name and
 * validSlot for the range, and both writers end in replaceFile or writePng. Each failure puts its
 * reason in `error`.
 */
#include "bridge/player/state_files.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "bridge/player/atomic_file.hpp"
#include "bridge/player/battery_save.hpp"
#include "bridge/player/picture_files.hpp"
#include "bridge/player/system_reason.hpp"

namespace nirk::player {
namespace {

// A state is a few tens of kilobytes; nothing of a slot's name is that big.
constexpr long kLargestState = 16 * 1024 * 1024;

bool validSlot(int slot, std::string& error) {
  if (slot >= 1 && slot <= 9) return true;
  error = "os espaços vão de 1 a 9";
  return false;
}

}  // namespace

// Slot 3 gives the suffix ".ss3". The range is not checked here; the reader and the writer do that
// first.
std::string stateSlotFile(const std::string& romPath, int slot) {
  return besideRom(romPath, ".ss" + std::to_string(slot));
}

bool writeStateSlot(const std::string& romPath, int slot, const std::vector<std::uint8_t>& state,
                    std::string& error) {
  if (!validSlot(slot, error)) return false;
  // Refused before replaceFile, so that a failed capture does not cost the slot its earlier state.
  if (state.empty()) {
    error = "o núcleo não deu o estado";
    return false;
  }
  return replaceFile(stateSlotFile(romPath, slot), state, error);
}

std::optional<std::vector<std::uint8_t>> readStateSlot(const std::string& romPath, int slot,
                                                       std::string& error) {
  if (!validSlot(slot, error)) return std::nullopt;
  std::FILE* file = std::fopen(stateSlotFile(romPath, slot).c_str(), "rb");
  if (!file) {
    // An unused slot is an ordinary case and gets its own message.
    error = errno == ENOENT ? "nenhum estado salvo nesse espaço" : systemReason(errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> state;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    state.insert(state.end(), chunk, chunk + got);
    // Stops an oversized file from filling memory; the test below then turns it into a failure,
    // reported as EIO like a read error.
    if (static_cast<long>(state.size()) > kLargestState) break;
  }
  const bool failed = std::ferror(file) != 0 || static_cast<long>(state.size()) > kLargestState;
  std::fclose(file);
  if (failed) {
    error = systemReason(EIO);
    return std::nullopt;
  }
  return state;
}

std::optional<std::string> writeScreenshot(const std::string& romPath, const Image& frame,
                                           std::string& error) {
  // Takes the lowest free number, so gaps are filled: with -0 and -2 present, the next is -1.
  // After -9999 it gives up.
  for (int n = 0; n < 10000; ++n) {
    const std::string file = besideRom(romPath, "-" + std::to_string(n) + ".png");
    struct stat info {};
    // Any stat failure counts as a free name; if the folder is the trouble, writePng reports it.
    if (::stat(file.c_str(), &info) == 0) continue;
    if (!writePng(file, frame, error)) return std::nullopt;
    return file;
  }
  error = "fotos demais";
  return std::nullopt;
}

}  // namespace nirk::player
