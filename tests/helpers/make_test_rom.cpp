// Writes a minimal valid Game Boy ROM: 32 KiB, no mapper, a header with the right
// checksums, and code that loops for ever. Tests use it to start a real emulator.
//
//   make_test_rom OUTPUT.gb

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_test_rom OUTPUT.gb\n");
    return 2;
  }
  std::vector<std::uint8_t> rom(32 * 1024, 0);
  // Entry point: nop; jp 0x0150.
  const std::uint8_t entry[] = {0x00, 0xC3, 0x50, 0x01};
  std::copy(std::begin(entry), std::end(entry), rom.begin() + 0x100);
  // Emulators recognise a Game Boy ROM by the start of the boot logo's bitmap.
  const std::uint8_t logoStart[] = {0xCE, 0xED, 0x66, 0x66};
  std::copy(std::begin(logoStart), std::end(logoStart), rom.begin() + 0x104);
  const char title[] = "VANTO TEST";
  std::copy(title, title + sizeof title - 1, rom.begin() + 0x134);
  rom[0x147] = 0x00;  // ROM only
  rom[0x148] = 0x00;  // 32 KiB
  rom[0x149] = 0x00;  // no RAM
  // Main loop: di; halt-free busy loop "jr -2".
  rom[0x150] = 0xF3;
  rom[0x151] = 0x18;
  rom[0x152] = 0xFE;

  std::uint8_t header = 0;
  for (int i = 0x134; i <= 0x14C; ++i) header = static_cast<std::uint8_t>(header - rom[i] - 1);
  rom[0x14D] = header;
  std::uint16_t global = 0;
  for (std::size_t i = 0; i < rom.size(); ++i) {
    if (i != 0x14E && i != 0x14F) global = static_cast<std::uint16_t>(global + rom[i]);
  }
  rom[0x14E] = static_cast<std::uint8_t>(global >> 8);
  rom[0x14F] = static_cast<std::uint8_t>(global & 0xFF);

  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(rom.data()), static_cast<std::streamsize>(rom.size()));
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
