// nirk on a stand-in core (tests/cores/refusing_core.cpp) that gives no timing
// and refuses what it can: the player plays at the real machine's timing, and
// says the core's refusals as the core made them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/nirk_run.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;
using vanto::testing::NirkRun;

namespace {

class PlayerEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Under the name nirk looks for first.
    fs::create_directories(temp_ / "cores");
    fs::create_symlink(REFUSING_CORE_PATH, temp_ / "cores" / "mgba_libretro.so");
    rom_ = temp_ / "game.gb";
    vanto::testing::makeTestRom(rom_, "plain");
  }

  NirkRun play(const std::vector<std::string>& switches) {
    std::vector<std::string> args = {"--headless", "60", "--wav", (temp_ / "out.wav").string(),
                                     rom_.string()};
    args.insert(args.end(), switches.begin(), switches.end());
    return vanto::testing::runNirk(args, {"NIRK_CORE_PATH=" + (temp_ / "cores").string()});
  }

  vanto::testing::TempFolder temp_;
  fs::path rom_;
};

TEST_F(PlayerEngine, ACoreWithoutTimingPlaysAtTheMachines) {
  const NirkRun run = play({});
  ASSERT_EQ(run.status, 0) << run.output;
  const auto sound = vanto::testing::readWav(temp_ / "out.wav");
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->left.size(), 48000u) << "60 refreshes at -ifreq 60 are one second";
}

TEST_F(PlayerEngine, ACodeTheCoreRefusesIsSaidAndTheGamePlaysOn) {
  const NirkRun run = play({"-cheat", "010100C0+102-00F"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("O núcleo Recusa recusou o código de trapaça, ignorado: 010100C0\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("O núcleo Recusa recusou o código de trapaça, ignorado: 102-00F\n"),
            std::string::npos)
      << run.output;
}

TEST_F(PlayerEngine, TheCoresRefusalOfTheRomIsTheLineShown) {
  std::string bytes = vanto::testing::readFile(rom_);
  bytes[0] = static_cast<char>(0xFF);  // what the stand-in refuses
  vanto::testing::writeFile(rom_, bytes);
  const NirkRun run = play({"-nocrc"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "O núcleo Recusa recusou a ROM " + rom_.string() + "\n");
  EXPECT_FALSE(fs::exists(temp_ / "out.wav"));
}

}  // namespace
