#include "bridge/player/engine/core_cartridges.hpp"

namespace nirk::player {
namespace {

constexpr std::uint8_t kMbc6 = 0x20;
constexpr std::uint8_t kHuC3 = 0xFE;

bool isMbc2(std::uint8_t type) {
  return type == 0x05 || type == 0x06;
}

}  // namespace

bool coreMishandles(const std::string& coreName, const CartridgeMemory& cartridge) {
  if (coreName == "mGBA") {
    // MBC6: the 1 MiB of flash it shows has a 128 KiB buffer behind it, and
    // the first frames crash. HuC3 without RAM crashes at the first read of
    // the cartridge's RAM area.
    return cartridge.type == kMbc6 || (cartridge.type == kHuC3 && cartridge.ramSize == 0);
  }
  return false;
}

std::size_t coreBatteryBytes(const std::string& coreName, const CartridgeMemory& cartridge) {
  if (isMbc2(cartridge.type) && coreName == "mGBA") return cartridge.ramBytes / 2;
  return cartridge.ramBytes;
}

}  // namespace nirk::player
