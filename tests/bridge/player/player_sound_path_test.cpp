// The sound's way from the core to the speakers, alone: however the core's
// samples and the speakers' demand are cut into pieces, the same sound comes
// out, so nothing is dropped or repeated where two pieces meet.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bridge/player/sound_path.hpp"

namespace {

using nirk::StereoMode;
using nirk::player::SoundPath;

// A 440 Hz sine at 32768 Hz on the left, its negative on the right.
std::vector<std::int16_t> sine(std::size_t frames) {
  std::vector<std::int16_t> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    const auto v =
        static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * M_PI * 440 * i / 32768.0)));
    samples.push_back(v);
    samples.push_back(static_cast<std::int16_t>(-v));
  }
  return samples;
}

constexpr double kStep = 32768.0 / 48000.0;
constexpr int kLead = 1100;

// All the input at once, then all the output at once.
std::vector<std::int16_t> whole(const std::vector<std::int16_t>& input, std::size_t outFrames) {
  SoundPath path(kStep, kLead, 1 << 20, StereoMode::Stereo, 10, true);
  path.put(input);
  std::vector<std::int16_t> out;
  path.take(outFrames, out);
  return out;
}

TEST(PlayerSoundPath, PiecesOfAnySizeGiveTheSameSound) {
  const std::vector<std::int16_t> input = sine(40000);
  const std::size_t outFrames = 50000;
  const std::vector<std::int16_t> expected = whole(input, outFrames);

  std::mt19937 random(7);
  SoundPath path(kStep, kLead, 1 << 20, StereoMode::Stereo, 10, true);
  std::vector<std::int16_t> out;
  std::size_t fed = 0, taken = 0;
  while (taken < outFrames) {
    const std::size_t want = std::min<std::size_t>(random() % 1300, outFrames - taken);
    // The core's pieces come until they hold what this demand reads, as the
    // engine's lead sees to.
    while (fed < input.size() / 2 && static_cast<double>(fed) < (taken + want) * kStep + 4) {
      const std::size_t piece = std::min<std::size_t>(random() % 900 + 1, input.size() / 2 - fed);
      path.put(std::vector<std::int16_t>(input.data() + 2 * fed, input.data() + 2 * (fed + piece)));
      fed += piece;
    }
    path.take(want, out);
    taken += want;
  }
  ASSERT_EQ(out.size(), expected.size());
  EXPECT_EQ(out, expected);
}

TEST(PlayerSoundPath, StartsBehindTheCoreByTheLeadInSilence) {
  const std::vector<std::int16_t> out = whole(sine(4000), 3000);
  const std::size_t leadOut = static_cast<std::size_t>(kLead / kStep);
  for (std::size_t i = 0; i + 4 < leadOut; ++i) ASSERT_EQ(out[2 * i], 0) << i;
  int loud = 0;
  for (std::size_t i = leadOut + 8; i < 3000; ++i) loud += std::abs(out[2 * i]) > 1000;
  EXPECT_GT(loud, 1000);
}

struct MixCase {
  const char* name;
  StereoMode stereo;
  int volume;
  double left, right;  // each side against the left's input
};

class PlayerSoundMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(PlayerSoundMix, StereoAndVolume) {
  const MixCase& c = GetParam();
  // Left at +8000, right at +2000, held: the output settles on the mix.
  std::vector<std::int16_t> input;
  for (int i = 0; i < 4000; ++i) input.insert(input.end(), {8000, 2000});
  SoundPath path(kStep, 10, 1 << 20, c.stereo, c.volume, true);
  path.put(input);
  std::vector<std::int16_t> out;
  path.take(2000, out);
  EXPECT_NEAR(out[2 * 1000], c.left * 8000, 1);
  EXPECT_NEAR(out[2 * 1000 + 1], c.right * 8000, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, PlayerSoundMix,
    ::testing::Values(MixCase{"stereo", StereoMode::Stereo, 10, 1, 0.25},
                      MixCase{"mono", StereoMode::Mono, 10, 0.625, 0.625},
                      MixCase{"swapped", StereoMode::Swapped, 10, 0.25, 1},
                      MixCase{"half", StereoMode::Stereo, 5, 0.5, 0.125},
                      MixCase{"silent", StereoMode::Stereo, 0, 0, 0},
                      // 8000 x 1.5 = 12000 and 2000 x 1.5 = 3000: no limit yet.
                      MixCase{"loud", StereoMode::Stereo, 15, 1.5, 0.375}),
    [](const auto& info) { return std::string(info.param.name); });

// Far above full scale, the sound stops at the limit on its own side.
TEST(PlayerSoundPath, GainAboveUnitySaturates) {
  std::vector<std::int16_t> input;
  for (int i = 0; i < 4000; ++i) input.insert(input.end(), {30000, -30000});
  SoundPath path(kStep, 10, 1 << 20, StereoMode::Stereo, 15, true);
  path.put(input);
  std::vector<std::int16_t> out;
  path.take(2000, out);
  EXPECT_EQ(out[2000], 32767);
  EXPECT_EQ(out[2001], -32768);
}

TEST(PlayerSoundPath, SoundOffGivesSilenceOfTheSameLength) {
  SoundPath path(kStep, 10, 1 << 20, StereoMode::Stereo, 10, false);
  path.put(sine(2000));
  std::vector<std::int16_t> out;
  path.take(1500, out);
  ASSERT_EQ(out.size(), 3000u);
  for (std::int16_t s : out) ASSERT_EQ(s, 0);
}

}  // namespace
