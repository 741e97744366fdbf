// Writes a small Game Boy ROM for the tests: 32 KiB, a header with the right
// checksums unless the kind asks for a wrong one, and a few bytes of code.
//
//   make_test_rom OUTPUT.gb [KIND]
//
// KIND (the default is plain):
//   plain       loops for ever, doing nothing
//   tone        a steady 1024 Hz square wave on channel 1, left speaker only
//   cheat       channel 1's tone routed by the OR of ROM byte 0x0200 (0 in the
//               ROM) and RAM byte 0xC000 (cleared at start) as its panning:
//               a code that makes the first 0x10 plays it on the left, one that
//               makes the second 0x01 on the right
//   joypad      channel 1's tone on the left while A is held, on the right
//               while Right is held
//   colour      for the Game Boy Color only (header 0x143 = 0xC0); the tone
//               plays on the left on a colour machine, on the right otherwise
//   dual        the same code, for both machines (0x143 = 0x80)
//   mono        the same code, for the plain Game Boy
//   sgb         the same code, asking for the Super Game Boy (0x146 = 0x03)
//   sgb-dual    the same code, asking for the Super Game Boy and for colour
//   bad-header  plain, with a wrong header checksum (0x14D)
//   bad-global  plain, with a wrong global checksum (0x14E-0x14F)
//   save        a cartridge with battery-backed RAM whose first byte the code
//               adds one to at every start
//   joypad-save the joypad echo on the save's cartridge, after the save's count
//   frames-save the save's count, then the frames counted in the save's bytes 1
//               and 2 (low byte first), one more at every VBLANK: the save in
//               memory is never the one last written for long
//   flash       the background palette turned over at every VBLANK, so the
//               whole screen changes at every frame (for the benchmarks)
//   shades      the whole screen white at the start, a shade darker every 60
//               frames, black from the 180th on: the picture tells the time
//
//   make_test_rom OUTPUT.gb cartridge TYPE RAM
//
// The save's code on a cartridge of header type TYPE with RAM-size byte RAM
// (both in hex, "0x20"): for trying every kind of cartridge on a core.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The boot logo's bitmap, which every boot ROM compares before it runs a game.
const Bytes kLogo = {0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B, 0x03, 0x73, 0x00, 0x83,
                     0x00, 0x0C, 0x00, 0x0D, 0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E,
                     0xDC, 0xCC, 0x6E, 0xE6, 0xDD, 0xDD, 0xD9, 0x99, 0xBB, 0xBB, 0x67, 0x63,
                     0x6E, 0x0E, 0xEC, 0xCC, 0xDD, 0xDC, 0x99, 0x9F, 0xBB, 0xB9, 0x33, 0x3E};

void append(Bytes& code, std::initializer_list<std::uint8_t> bytes) {
  code.insert(code.end(), bytes.begin(), bytes.end());
}

// Sound on at full volume, channel 1 a 50% square at 131072 / (2048 - 1920)
// = 1024 Hz with a steady volume of 15, panned by register B (NR51).
void toneFromB(Bytes& code) {
  append(code, {0x3E, 0x80, 0xE0, 0x26,    // NR52: sound on
                0x3E, 0x77, 0xE0, 0x24,    // NR50: both sides at full volume
                0x78, 0xE0, 0x25,          // NR51 <- B
                0x3E, 0x00, 0xE0, 0x10,    // NR10: no sweep
                0x3E, 0x80, 0xE0, 0x11,    // NR11: 50% duty
                0x3E, 0xF0, 0xE0, 0x12,    // NR12: volume 15, no envelope
                0x3E, 0x80, 0xE0, 0x13,    // NR13: frequency, low bits
                0x3E, 0x87, 0xE0, 0x14});  // NR14: start, frequency high bits
}

void loopForEver(Bytes& code) {
  append(code, {0xF3, 0x18, 0xFE});
}  // di; jr -2

// The battery-backed RAM's first byte goes up by one.
void countStart(Bytes& code) {
  append(code, {0x3E, 0x0A, 0xEA, 0x00, 0x00,  // the cartridge RAM on
                0xFA, 0x00, 0xA0, 0x3C,        // ld a,(0xA000); inc a
                0xEA, 0x00, 0xA0});            // ld (0xA000),a
}

Bytes codeFor(const std::string& kind) {
  Bytes code;
  if (kind == "tone") {
    append(code, {0x06, 0x10});  // ld b, 0x10: channel 1 on the left
    toneFromB(code);
    loopForEver(code);
  } else if (kind == "cheat") {
    append(code, {0xAF, 0xEA, 0x00, 0xC0, 0x06, 0x00});  // xor a; ld (C000),a; ld b,0
    toneFromB(code);
    append(code, {0xFA, 0x00, 0x02,  // loop: ld a,(0x0200)
                  0x47,              // ld b,a
                  0xFA, 0x00, 0xC0,  // ld a,(0xC000)
                  0xB0,              // or b
                  0xE0, 0x25,        // NR51 <- a
                  0x18, 0xF4});      // jr loop
  } else if (kind == "joypad" || kind == "joypad-save") {
    if (kind == "joypad-save") countStart(code);
    append(code, {0x06, 0x00});
    toneFromB(code);
    append(code, {0x3E, 0x10, 0xE0, 0x00,  // loop: select the buttons
                  0xF0, 0x00, 0xF0, 0x00,  // read twice, as games do, to let them settle
                  0x2F, 0xE6, 0x0F,        // cpl; and 0x0F: the buttons held
                  0xCB, 0x37, 0x47,        // swap a; ld b,a: A is bit 4 (channel 1 left)
                  0x3E, 0x20, 0xE0, 0x00,  // select the directions
                  0xF0, 0x00, 0xF0, 0x00, 0x2F, 0xE6, 0x0F,  // Right is bit 0 (channel 1 right)
                  0xB0, 0xE0, 0x25,                          // or b; NR51 <- a
                  0x18, 0xE2});                              // jr loop
  } else if (kind == "colour" || kind == "dual" || kind == "mono" || kind == "sgb" ||
             kind == "sgb-dual") {
    // A colour machine starts a game with A = 0x11.
    append(code, {0xFE, 0x11,    // cp 0x11
                  0x06, 0x10,    // ld b, 0x10 (left)
                  0x28, 0x02,    // jr z, +2
                  0x06, 0x01});  // ld b, 0x01 (right)
    toneFromB(code);
    loopForEver(code);
  } else if (kind == "flash") {
    append(code, {0x06, 0xE4,              // ld b, the usual palette
                  0xF0, 0x44, 0xFE, 0x90,  // loop: ld a,(LY); cp 144
                  0x20, 0xFA,              // jr nz, loop: until VBLANK
                  0x78, 0x2F, 0x47,        // ld a,b; cpl; ld b,a
                  0xE0, 0x47,              // BGP <- a
                  0xF0, 0x44, 0xFE, 0x90,  // wait: ld a,(LY); cp 144
                  0x28, 0xFA,              // jr z, wait: past line 144
                  0x18, 0xED});            // jr loop
  } else if (kind == "shades") {
    append(code, {0x3E, 0x00, 0xE0, 0x47,  // BGP <- 0: every colour white
                  0x0E, 0x00, 0x16, 0x00,  // ld c,0 (frames); ld d,0 (the shade)
                  0xF0, 0x44, 0xFE, 0x90,  // loop: ld a,(LY); cp 144
                  0x20, 0xFA,              // jr nz, loop: until VBLANK
                  0x0C, 0x79, 0xFE, 0x3C,  // inc c; ld a,c; cp 60
                  0x20, 0x0B,              // jr nz, past
                  0x0E, 0x00,              // ld c,0
                  0x7A, 0xFE, 0x03,        // ld a,d; cp 3
                  0x28, 0x04,              // jr z, past: black stays
                  0x14, 0x7A, 0xE0, 0x47,  // inc d; BGP <- d: colour 0 a shade darker
                  0xF0, 0x44, 0xFE, 0x90,  // past: ld a,(LY); cp 144
                  0x28, 0xFA,              // jr z, past: until line 144 is over
                  0x18, 0xE1});            // jr loop
  } else if (kind == "save") {
    countStart(code);
    loopForEver(code);
  } else if (kind == "frames-save") {
    countStart(code);
    append(code, {0xF0, 0x44, 0xFE, 0x90,  // loop: ld a,(LY); cp 144
                  0x20, 0xFA,              // jr nz, loop: until VBLANK
                  0xFA, 0x01, 0xA0, 0x3C,  // ld a,(0xA001); inc a
                  0xEA, 0x01, 0xA0,        // ld (0xA001),a
                  0x20, 0x07,              // jr nz, wait: no carry into the high byte
                  0xFA, 0x02, 0xA0, 0x3C,  // ld a,(0xA002); inc a
                  0xEA, 0x02, 0xA0,        // ld (0xA002),a
                  0xF0, 0x44, 0xFE, 0x90,  // wait: ld a,(LY); cp 144
                  0x28, 0xFA,              // jr z, wait: past line 144
                  0x18, 0xE2});            // jr loop
  } else {
    loopForEver(code);
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const bool cartridge = argc == 5 && std::string(argv[2]) == "cartridge";
  if (argc != 2 && argc != 3 && !cartridge) {
    std::fprintf(stderr,
                 "usage: make_test_rom OUTPUT.gb [KIND]\n"
                 "       make_test_rom OUTPUT.gb cartridge TYPE RAM\n");
    return 2;
  }
  const std::string kind = cartridge ? "save" : argc == 3 ? argv[2] : "plain";
  const std::vector<std::string> kinds = {"plain",       "tone",       "cheat",      "joypad",
                                          "colour",      "dual",       "mono",       "sgb",
                                          "sgb-dual",    "bad-header", "bad-global", "save",
                                          "joypad-save", "flash",      "shades",     "frames-save"};
  if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
    std::fprintf(stderr, "make_test_rom: no such kind: %s\n", kind.c_str());
    return 2;
  }
  Bytes rom(32 * 1024, 0);
  // Entry point: nop; jp 0x0150.
  const std::uint8_t entry[] = {0x00, 0xC3, 0x50, 0x01};
  std::copy(std::begin(entry), std::end(entry), rom.begin() + 0x100);
  std::copy(kLogo.begin(), kLogo.end(), rom.begin() + 0x104);
  const char title[] = "VANTO TEST";
  std::copy(title, title + sizeof title - 1, rom.begin() + 0x134);
  if (kind == "colour") rom[0x143] = 0xC0;
  if (kind == "dual" || kind == "sgb-dual") rom[0x143] = 0x80;
  if (kind == "sgb" || kind == "sgb-dual") {
    rom[0x146] = 0x03;
    rom[0x14B] = 0x33;  // the new licensee code, which the Super Game Boy asks for too
  }
  const bool battery = kind == "save" || kind == "joypad-save" || kind == "frames-save";
  rom[0x147] = battery ? 0x03 : 0x00;  // MBC1 with battery-backed RAM, or ROM only
  rom[0x148] = 0x00;                   // 32 KiB
  rom[0x149] = battery ? 0x02 : 0x00;  // 8 KiB of RAM, or none
  if (cartridge) {
    rom[0x147] = static_cast<std::uint8_t>(std::stoul(argv[3], nullptr, 16));
    rom[0x149] = static_cast<std::uint8_t>(std::stoul(argv[4], nullptr, 16));
  }
  const Bytes code = codeFor(kind);
  std::copy(code.begin(), code.end(), rom.begin() + 0x150);

  std::uint8_t header = 0;
  for (int i = 0x134; i <= 0x14C; ++i) header = static_cast<std::uint8_t>(header - rom[i] - 1);
  rom[0x14D] = kind == "bad-header" ? static_cast<std::uint8_t>(header + 1) : header;
  std::uint16_t global = 0;
  for (std::size_t i = 0; i < rom.size(); ++i) {
    if (i != 0x14E && i != 0x14F) global = static_cast<std::uint16_t>(global + rom[i]);
  }
  if (kind == "bad-global") global = static_cast<std::uint16_t>(global + 1);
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
