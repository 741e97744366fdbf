// nirk's container of saved states: what it lets through to the core, and the
// reason it gives for each file it keeps from the core.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bridge/player/engine/cartridge_memory.hpp"
#include "bridge/player/engine/core_cartridges.hpp"
#include "bridge/player/state_container.hpp"

namespace {

using nirk::player::packState;
using nirk::player::StateOwner;
using nirk::player::unpackState;
using Bytes = std::vector<std::uint8_t>;

const StateOwner kOwner{0x1234, 32768, "mGBA", 64};

Bytes someState(std::size_t size) {
  Bytes state(size);
  for (std::size_t i = 0; i < size; ++i) state[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return state;
}

std::string refusal(const StateOwner& owner, const Bytes& file) {
  std::string reason;
  const auto state = unpackState(owner, file, reason);
  return state ? "" : reason;
}

TEST(PlayerStateContainer, AStateComesBackAsItWent) {
  const Bytes state = someState(64);
  const Bytes file = packState(kOwner, state);
  std::string reason;
  const auto back = unpackState(kOwner, file, reason);
  ASSERT_TRUE(back) << reason;
  EXPECT_EQ(Bytes(back->begin(), back->end()), state);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "NIRKSTAT");
}

// The CRC-32 everyone's check value gives for "123456789".
TEST(PlayerStateContainer, TheCrcIsTheUsualOne) {
  const std::string text = "123456789";
  EXPECT_EQ(nirk::player::crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}),
            0xCBF43926u);
}

TEST(PlayerStateContainer, AStateOfAnotherRomOrCoreSaysWhich) {
  const Bytes file = packState(kOwner, someState(64));
  struct Case {
    StateOwner reader;
    std::string reason;
  };
  for (const Case& c : {
           Case{{0x1235, 32768, "mGBA", 64}, "é de outra ROM"},
           Case{{0x1234, 65536, "mGBA", 64}, "é de outra ROM"},
           Case{{0x1234, 32768, "Gambatte", 64}, "é do núcleo mGBA, não do Gambatte"},
           Case{{0x1234, 32768, "mGBA", 80}, "o tamanho não é o dos estados desta versão do mGBA"},
       }) {
    EXPECT_EQ(refusal(c.reader, file), c.reason);
  }
}

// States nirk wrote before the container: the core's bytes alone, taken
// when their size is the core's, so none is lost by the change.
TEST(PlayerStateContainer, ABareStateOfTheCoresSizeIsStillTaken) {
  EXPECT_EQ(refusal(kOwner, someState(64)), "");
  EXPECT_EQ(refusal(kOwner, someState(63)), "não é um estado deste núcleo");
  EXPECT_EQ(refusal(kOwner, {}), "não é um estado deste núcleo");
}

TEST(PlayerStateContainer, ACutOrLongerOrNewerFileIsRefused) {
  const Bytes file = packState(kOwner, someState(64));
  Bytes cut(file.begin(), file.end() - 1);
  EXPECT_EQ(refusal(kOwner, cut), "o arquivo está incompleto ou corrompido");
  Bytes longer = file;
  longer.push_back(0);
  EXPECT_EQ(refusal(kOwner, longer), "o arquivo está incompleto ou corrompido");
  EXPECT_EQ(refusal(kOwner, Bytes(file.begin(), file.begin() + 12)), "o arquivo está incompleto");
  Bytes newer = file;
  newer[8] = 2;
  EXPECT_EQ(refusal(kOwner, newer), "foi feito por outra versão do nirk (formato 2)");
}

// Every single changed byte, wherever it falls, keeps the state from the
// core: in the state by the CRC, in the container's own fields by them or by
// the CRC, which covers them too.
TEST(PlayerStateContainer, EveryChangedByteIsRefused) {
  const Bytes file = packState(kOwner, someState(64));
  std::mt19937 random(20270103);
  for (std::size_t at = 0; at < file.size(); ++at) {
    Bytes changed = file;
    changed[at] ^= static_cast<std::uint8_t>(1 + random() % 255);
    EXPECT_NE(refusal(kOwner, changed), "") << "byte " << at;
  }
}

// A name from a file reaches the screen as plain letters only.
TEST(PlayerStateContainer, AStrangeCoreNameIsShownAsPlainLetters) {
  const Bytes file = packState({0x1234, 32768, "m\nG\x1b", 64}, someState(64));
  EXPECT_EQ(refusal(kOwner, file), "é do núcleo m?G?, não do mGBA");
}

// What a battery save holds, as the cartridge has it.
TEST(PlayerCartridgeMemory, TheBatteryAndItsSizeAsTheHardwareHasThem) {
  struct Case {
    std::uint8_t type, ram;
    bool battery;
    std::size_t mgbaBytes, gambatteBytes;
  };
  for (const Case& c : {
           Case{0x00, 0x00, false, 0, 0},
           Case{0x02, 0x02, false, 8192, 8192},  // RAM, no battery: nothing kept
           Case{0x03, 0x02, true, 8192, 8192},   // MBC1
           Case{0x03, 0x00, true, 0, 0},
           Case{0x03, 0x01, true, 2048, 2048},      // the 2 KiB no cartridge had
           Case{0x06, 0x00, true, 256, 512},        // MBC2: mGBA packs the half-bytes
           Case{0x06, 0x03, true, 256, 512},        // whatever the header says
           Case{0x09, 0x03, true, 32768, 32768},    // ROM and RAM
           Case{0x10, 0x03, true, 32768, 32768},    // MBC3, clock kept apart
           Case{0x0F, 0x00, true, 0, 0},            // MBC3: the clock alone
           Case{0x1B, 0x04, true, 131072, 131072},  // MBC5
           Case{0x1E, 0x05, true, 65536, 65536},    // MBC5 with rumble
           Case{0x22, 0x00, true, 256, 256},        // MBC7's EEPROM
           Case{0xFF, 0x02, true, 8192, 8192},      // HuC1
           Case{0xFE, 0x02, false, 8192, 8192},     // HuC3
           Case{0x13, 0x07, true, 0, 0},            // a RAM byte that names no size
       }) {
    const nirk::player::CartridgeMemory cartridge = nirk::player::cartridgeMemory(c.type, c.ram);
    EXPECT_EQ(cartridge.battery, c.battery) << int(c.type);
    EXPECT_EQ(nirk::player::coreBatteryBytes("mGBA", cartridge), c.mgbaBytes) << int(c.type);
    EXPECT_EQ(nirk::player::coreBatteryBytes("Gambatte", cartridge), c.gambatteBytes)
        << int(c.type);
  }
  EXPECT_EQ(nirk::player::cartridgeLine(nirk::player::cartridgeMemory(0x20, 0x03)),
            "MBC6 com 32 KiB de RAM (tipo 0x20, RAM 0x03)");
  EXPECT_EQ(nirk::player::cartridgeLine(nirk::player::cartridgeMemory(0xFE, 0x00)),
            "HuC3 sem RAM (tipo 0xFE, RAM 0x00)");
  EXPECT_EQ(nirk::player::cartridgeLine(nirk::player::cartridgeMemory(0x06, 0x00)),
            "MBC2 (tipo 0x06, RAM 0x00)");
}

}  // namespace
