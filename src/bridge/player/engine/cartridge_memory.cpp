#include "bridge/player/engine/cartridge_memory.hpp"

#include <cstdio>

namespace nirk::player {
namespace {

// The types whose cartridges have a battery; every other type forgets its
// RAM when the power goes, so nothing of it is saved.
constexpr std::uint8_t kBatteryTypes[] = {0x03, 0x06, 0x09, 0x0D, 0x0F, 0x10,
                                          0x13, 0x1B, 0x1E, 0x22, 0xFF};

// The RAM-size byte's sizes; 0x01 is the 2 KiB that a few early cartridges
// had, and any byte past 0x05 names no size, so no RAM.
std::size_t ramBytesOf(std::uint8_t ramSize) {
  switch (ramSize) {
    case 0x01:
      return 2 * 1024;
    case 0x02:
      return 8 * 1024;
    case 0x03:
      return 32 * 1024;
    case 0x04:
      return 128 * 1024;
    case 0x05:
      return 64 * 1024;
    default:
      return 0;
  }
}

std::string hexByte(std::uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

}  // namespace

CartridgeMemory cartridgeMemory(std::uint8_t type, std::uint8_t ramSize) {
  CartridgeMemory cartridge;
  cartridge.type = type;
  cartridge.ramSize = ramSize;
  for (std::uint8_t withBattery : kBatteryTypes) cartridge.battery |= type == withBattery;
  switch (type) {
    case 0x05:
    case 0x06:
      // MBC2's RAM is inside the mapper, 512 half-bytes whatever the header says.
      cartridge.ramBytes = 512;
      break;
    case 0x22:
      // MBC7 keeps its save in a 256-byte EEPROM, not in RAM.
      cartridge.ramBytes = 256;
      break;
    default:
      cartridge.ramBytes = ramBytesOf(ramSize);
      break;
  }
  cartridge.clock = type == 0x0F || type == 0x10;
  return cartridge;
}

std::string mapperName(std::uint8_t type) {
  switch (type) {
    case 0x00:
    case 0x08:
    case 0x09:
      return "ROM sem mapeador";
    case 0x01:
    case 0x02:
    case 0x03:
      return "MBC1";
    case 0x05:
    case 0x06:
      return "MBC2";
    case 0x0B:
    case 0x0C:
    case 0x0D:
      return "MMM01";
    case 0x0F:
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x13:
      return "MBC3";
    case 0x19:
    case 0x1A:
    case 0x1B:
    case 0x1C:
    case 0x1D:
    case 0x1E:
      return "MBC5";
    case 0x20:
      return "MBC6";
    case 0x22:
      return "MBC7";
    case 0xFC:
      return "Pocket Camera";
    case 0xFD:
      return "TAMA5";
    case 0xFE:
      return "HuC3";
    case 0xFF:
      return "HuC1";
    default:
      return "tipo " + hexByte(type);
  }
}

std::string cartridgeLine(const CartridgeMemory& cartridge) {
  std::string line = mapperName(cartridge.type);
  // MBC2's and MBC7's memory is the mapper's own, whatever the RAM byte says.
  const bool ownMemory = cartridge.type == 0x05 || cartridge.type == 0x06 || cartridge.type == 0x22;
  if (!ownMemory) {
    const std::size_t ram = ramBytesOf(cartridge.ramSize);
    line += ram == 0 ? " sem RAM" : " com " + std::to_string(ram / 1024) + " KiB de RAM";
  }
  return line + " (tipo " + hexByte(cartridge.type) + ", RAM " + hexByte(cartridge.ramSize) + ")";
}

}  // namespace nirk::player
