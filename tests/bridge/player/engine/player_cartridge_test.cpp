// Every cartridge type and RAM size on every core: a cartridge a core crashes
// on or shows the wrong memory for is played on the other core, or refused
// with a line; nirk itself never crashes, and a battery save is exactly what
// the cartridge holds. Each core is tried in a process of its own, so that a
// crash ends only that process.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bridge/player/engine/cartridge_memory.hpp"
#include "bridge/player/engine/core_cartridges.hpp"
#include "bridge/player/engine/core_locator.hpp"
#include "support/nirk_run.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;
using vanto::testing::NirkRun;

namespace {

// The header's cartridge types, the odd ones with them, and one no cartridge has.
constexpr unsigned kTypes[] = {0x00, 0x01, 0x02, 0x03, 0x05, 0x06, 0x08, 0x09, 0x0B, 0x0C,
                               0x0D, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x19, 0x1A, 0x1B, 0x1C,
                               0x1D, 0x1E, 0x20, 0x22, 0xFC, 0xFD, 0xFE, 0xFF, 0x07};
// Every RAM size, and a byte that names none.
constexpr unsigned kRamSizes[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};

// What one core by itself makes of a cartridge, without nirk's knowledge.
struct Probe {
  std::string core;  // its name
  bool crashed = false;
  bool refused = false;
  std::size_t battery = 0;
};

Probe probe(const std::string& corePath, const fs::path& rom) {
  const NirkRun run = vanto::testing::runHelper("cartridge_probe", {corePath, rom.string()});
  Probe result;
  result.core = run.output.substr(0, run.output.find('\n'));
  result.crashed = run.status != 0;
  result.refused = run.output.find("\nrefused") != std::string::npos;
  const std::size_t at = run.output.find("\nbattery ");
  if (at != std::string::npos) result.battery = std::stoul(run.output.substr(at + 9));
  return result;
}

class PlayerCartridge : public ::testing::TestWithParam<unsigned> {};

TEST_P(PlayerCartridge, EveryCoreAndRamSizeEndsWellOrIsRefusedWithALine) {
  const unsigned type = GetParam();
  std::vector<std::string> cores;
  for (const std::string& file : nirk::player::kCoreFiles) {
    if (auto core = nirk::player::locateCore(nirk::player::coreFolders(), file)) {
      cores.push_back(*core);
    }
  }
  if (cores.empty()) GTEST_SKIP() << "no Game Boy core found";
  vanto::testing::TempFolder temp;
  for (std::size_t i = 0; i < cores.size(); ++i) {
    fs::create_directories(temp / ("only" + std::to_string(i)));
    fs::create_symlink(cores[i],
                       temp / ("only" + std::to_string(i)) / fs::path(cores[i]).filename());
  }
  fs::create_directories(temp / "all");
  for (const std::string& core : cores) {
    fs::create_symlink(core, temp / "all" / fs::path(core).filename());
  }

  for (unsigned ram : kRamSizes) {
    const nirk::player::CartridgeMemory cartridge = nirk::player::cartridgeMemory(
        static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(ram));
    const std::string refusal =
        "O núcleo não trata este tipo de cartucho: " + nirk::player::cartridgeLine(cartridge);
    const fs::path rom = temp / "game.gb";
    vanto::testing::makeCartridgeRom(rom, type, ram);

    // Plays the cartridge, with a fresh start, on the cores of `folder`.
    const auto play = [&](const fs::path& folder) {
      fs::remove(temp / "game.sav");
      return vanto::testing::runNirk({"--headless", "60", rom.string()},
                                     {"NIRK_CORE_PATH=" + folder.string()});
    };
    bool anyGood = false;
    for (std::size_t i = 0; i < cores.size(); ++i) {
      const Probe alone = probe(cores[i], rom);
      SCOPED_TRACE(alone.core + " on " + refusal);
      ASSERT_FALSE(alone.core.empty());
      const std::size_t keeps = nirk::player::coreBatteryBytes(alone.core, cartridge);
      const bool known = nirk::player::coreMishandles(alone.core, cartridge);
      const bool bad =
          alone.crashed || (cartridge.battery && !alone.refused && alone.battery != keeps);
      EXPECT_FALSE(alone.crashed && !known) << "a crash nirk does not know of";

      const NirkRun run = play(temp / ("only" + std::to_string(i)));
      ASSERT_TRUE(run.status == 0 || run.status == 1) << "nirk itself crashed: " << run.output;
      if (bad || known) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, refusal + "\n");
      } else if (alone.refused) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "O núcleo " + alone.core + " recusou a ROM " + rom.string() + "\n");
      } else {
        anyGood = true;
        EXPECT_EQ(run.status, 0) << run.output;
        if (!cartridge.battery) {
          EXPECT_FALSE(fs::exists(temp / "game.sav"));
        }
        if (fs::exists(temp / "game.sav")) {
          EXPECT_EQ(fs::file_size(temp / "game.sav"), keeps);
        }
      }
    }
    SCOPED_TRACE("all cores on " + refusal);
    const NirkRun run = play(temp / "all");
    ASSERT_TRUE(run.status == 0 || run.status == 1) << "nirk itself crashed: " << run.output;
    EXPECT_EQ(run.status == 0, anyGood) << run.output;
  }
}

std::string typeName(const ::testing::TestParamInfo<unsigned>& info) {
  char name[16];
  std::snprintf(name, sizeof name, "type_%02X", info.param);
  return name;
}

INSTANTIATE_TEST_SUITE_P(Types, PlayerCartridge, ::testing::ValuesIn(kTypes), typeName);

}  // namespace
