/*
 * Keeps states in numbered slot files and screenshots in numbered PNGs, at the paths that
 * SavePlaces gives. The state functions check the slot before they ask for a path. Each failure
 * handled here leaves its reason in `error` and answers false or nothing.
 */
#include "bridge/player/state_files.hpp"

#include <sys/stat.h>

#include "bridge/player/battery_save.hpp"
#include "bridge/player/picture_files.hpp"
#include "platform/files/file_replacement.hpp"
#include "platform/files/regular_file.hpp"

namespace nirk::player {
namespace {

// A state is a few tens of kilobytes; nothing of a slot's name is that big.
constexpr std::size_t kLargestState = 16 * 1024 * 1024;

bool validSlot(int slot, std::string& error) {
  if (slot >= 1 && slot <= 9) return true;
  error = "os espaços vão de 1 a 9";
  return false;
}

std::string slotEnding(int slot) {
  return ".ss" + std::to_string(slot);
}

}  // namespace

bool writeStateSlot(const SavePlaces& places, int slot, const std::vector<std::uint8_t>& state,
                    std::string& error) {
  if (!validSlot(slot, error)) return false;
  // Refused before the file is replaced, so the slot keeps the state it had.
  if (state.empty()) {
    error = "o núcleo não deu o estado";
    return false;
  }
  try {
    // Reports failure by throwing; the reason is turned into `error` here, so callers need only
    // look at the answer.
    vanto::replaceFile(places.writeTo(slotEnding(slot)), state);
  } catch (const vanto::FileFailure& failure) {
    error = failure.reason;
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> readStateSlot(const SavePlaces& places, int slot,
                                                       std::string& error) {
  if (!validSlot(slot, error)) return std::nullopt;
  vanto::RegularFile file(places.readFrom(slotEnding(slot)));
  if (!file.isOpen()) {
    error = file.missing() ? "nenhum estado salvo nesse espaço" : file.reason();
    return std::nullopt;
  }
  std::vector<std::uint8_t> state;
  bool tooLarge = false;
  // A file over the limit is told through `tooLarge`, apart from a failed read, and so has its own
  // test below.
  if (!file.readAll(state, kLargestState, tooLarge)) {
    error = file.reason();
    return std::nullopt;
  }
  if (tooLarge) {
    error = "o arquivo é grande demais para um estado";
    return std::nullopt;
  }
  return state;
}

std::optional<std::string> writeScreenshot(const SavePlaces& places, const Image& frame,
                                           std::string& error) {
  // Takes the lowest free number: with -0 and -2 there, it writes -1. Any failure of stat counts
  // as free, and a path that can't be written is then reported by writePng.
  for (int n = 0; n < 10000; ++n) {
    const std::string file = places.writeTo("-" + std::to_string(n) + ".png");
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) continue;
    if (!writePng(file, frame, error)) return std::nullopt;
    return file;
  }
  error = "fotos demais";
  return std::nullopt;
}

}  // namespace nirk::player
