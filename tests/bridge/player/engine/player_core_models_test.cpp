// Which machine each of Debian's cores can be told to be, by the option
// values the core itself declares: mGBA is all three, Gambatte the plain and
// the colour Game Boy (its "Auto" plays a colour game in colour) but no Super
// Game Boy.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bridge/player/engine/core_locator.hpp"
#include "bridge/player/engine/game_core.hpp"

namespace nirk::player {
namespace {

struct ModelsOfACore {
  const char* file;
  bool gameBoy, superGameBoy, colour;
};

class CoreModels : public ::testing::TestWithParam<ModelsOfACore> {};

TEST_P(CoreModels, AreThoseItsOwnOptionValuesAllow) {
  const ModelsOfACore& c = GetParam();
  const std::optional<std::string> path = locateCore(coreFolders(), c.file);
  if (!path)
    GTEST_SKIP() << c.file << " not found: scripts/install-deps unpacks it into deps/libretro";
  std::string error;
  const std::unique_ptr<GameCore> core = GameCore::open(*path, error);
  ASSERT_TRUE(core) << error;
  EXPECT_EQ(core->canBe(CoreModel::GameBoy), c.gameBoy);
  EXPECT_EQ(core->canBe(CoreModel::SuperGameBoy), c.superGameBoy);
  EXPECT_EQ(core->canBe(CoreModel::GameBoyColour), c.colour);
}

INSTANTIATE_TEST_SUITE_P(Debian, CoreModels,
                         ::testing::Values(ModelsOfACore{"mgba_libretro.so", true, true, true},
                                           ModelsOfACore{"gambatte_libretro.so", true, false,
                                                         true}),
                         [](const auto& info) {
                           const std::string file = info.param.file;
                           return file.substr(0, file.find('_'));
                         });

}  // namespace
}  // namespace nirk::player
