// What the player reads of a file it is given: a ROM's header from any bytes,
// the model it picks, and -cheat's codes from any text. A code taken is always
// of one of the three shapes the cores read.

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/player/cheat_codes.hpp"
#include "bridge/player/rom_image.hpp"
#include "fuzz_input.hpp"

namespace {

bool hexShape(const std::string& code, const std::string& shape) {
  if (code.size() != shape.size()) return false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (shape[i] == 'h' ? !hex : c != shape[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  if (bytes.size() < 0x150) bytes.resize(0x150, 0);
  const nirk::player::RomImage rom = nirk::player::describeRom(bytes);
  FUZZ_CHECK(rom.title.size() <= 16);
  for (char c : rom.title) FUZZ_CHECK(c >= 0x20 && c < 0x7F);
  FUZZ_CHECK(!rom.colourOnly || rom.forColour);
  for (bool noColour : {false, true}) {
    for (bool noSuper : {false, true}) {
      const nirk::player::CoreModel model = nirk::player::chooseModel(rom, noColour, noSuper);
      if (noColour) FUZZ_CHECK(model != nirk::player::CoreModel::GameBoyColour);
      if (noSuper) FUZZ_CHECK(model != nirk::player::CoreModel::SuperGameBoy);
    }
  }

  const std::string text(reinterpret_cast<const char*>(data), size);
  const nirk::player::CheatCodes codes = nirk::player::readCheatCodes(text);
  for (const std::string& code : codes.valid) {
    FUZZ_CHECK(hexShape(code, "hhh-hhh") || hexShape(code, "hhh-hhh-hhh") ||
               hexShape(code, "hhhhhhhh"));
  }
  FUZZ_CHECK(codes.valid.size() + codes.invalid.size() <= size);
  return 0;
}
