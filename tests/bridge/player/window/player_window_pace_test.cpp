// The game window's pace, messages and sound: refreshes on a fixed grid that a
// late wake-up does not slow and a long hold-up does not rush; each message for
// three seconds; and the sound through SDL's disk driver, the speakers' stand-in,
// joined without a sample dropped or repeated, and never queued without bound
// while the game runs ahead.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "bridge/player/game_session.hpp"
#include "bridge/player/window/window_messages.hpp"
#include "bridge/player/window/window_sound.hpp"
#include "platform/media/refresh_pacer.hpp"
#include "platform/media/wall_clock.hpp"
#include "support/temp_folder.hpp"

namespace nirk::player {
namespace {

using media::wallSeconds;

TEST(PlayerWindowPace, RefreshesFollowAGridThatALateWakeUpDoesNotShift) {
  media::RefreshPacer pacer(50, 10.0);  // every 20 ms
  EXPECT_DOUBLE_EQ(pacer.due(), 10.0);
  pacer.refreshed(10.0);
  EXPECT_DOUBLE_EQ(pacer.due(), 10.02);
  pacer.refreshed(10.025);  // woke 5 ms late
  EXPECT_DOUBLE_EQ(pacer.due(), 10.04);
  // Held up for longer than three refreshes: on from where it is.
  pacer.refreshed(10.5);
  EXPECT_DOUBLE_EQ(pacer.due(), 10.5);
  pacer.restart(20.0);
  EXPECT_DOUBLE_EQ(pacer.due(), 20.0);
}

TEST(PlayerWindowPace, EachMessageShowsForThreeSecondsAndTheNewestFourAtMost) {
  WindowMessages messages;
  EXPECT_TRUE(messages.empty());
  messages.add("primeira", 1.0);
  messages.add("segunda", 2.0);
  EXPECT_DOUBLE_EQ(messages.nextExpiry(), 4.0);
  EXPECT_FALSE(messages.expire(3.9));
  EXPECT_TRUE(messages.expire(4.0));
  EXPECT_EQ(messages.lines(), std::vector<std::string>{"segunda"});
  for (const char* line : {"a", "b", "c", "d"}) messages.add(line, 2.5);
  EXPECT_EQ(messages.lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(messages.expire(5.5));
  EXPECT_TRUE(messages.empty());
}

// The pause's line stands below the others for as long as the pause lasts,
// however long that is.
TEST(PlayerWindowPace, AStandingLineStaysLowestUntilItIsLetGoOf) {
  WindowMessages messages;
  messages.stand("Pausa (P continua)");
  messages.add("Estado 1 carregado", 1.0);
  EXPECT_EQ(messages.lines(),
            (std::vector<std::string>{"Estado 1 carregado", "Pausa (P continua)"}));
  EXPECT_TRUE(messages.expire(600.0));
  EXPECT_EQ(messages.lines(), std::vector<std::string>{"Pausa (P continua)"});
  EXPECT_TRUE(messages.empty()) << "no line is left to expire";
  messages.letGoOfStanding();
  EXPECT_TRUE(messages.lines().empty());
}

// SDL's disk driver plays into a file at the speakers' pace.
class DiskSound : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder_ / "speakers.raw").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  // What reached the speakers, left and right interleaved.
  std::vector<std::int16_t> played() const {
    std::ifstream file(folder_ / "speakers.raw", std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  vanto::testing::TempFolder folder_;
};

// One refresh's sound at 60 Hz: frame n holds n (mod 30000) on the left and its
// negative on the right, so that a dropped or repeated frame shows.
std::vector<std::int16_t> refreshSound(int refresh) {
  constexpr int kFrames = kSoundRate / 60;
  std::vector<std::int16_t> samples;
  for (int i = 0; i < kFrames; ++i) {
    const int n = (refresh * kFrames + i) % 30000 + 1;
    samples.push_back(static_cast<std::int16_t>(n));
    samples.push_back(static_cast<std::int16_t>(-n));
  }
  return samples;
}

TEST_F(DiskSound, AtPaceTheBuffersJoinWithoutASampleDroppedOrRepeated) {
  constexpr int kRefreshes = 45;  // three quarters of a second
  {
    WindowSound sound(60);
    ASSERT_TRUE(sound.playing());
    // The window's own pace: the wall clock's grid, nudged by the queue.
    media::RefreshPacer pacer(60, wallSeconds());
    for (int refresh = 0; refresh < kRefreshes; ++refresh) {
      while (!sound.priming() && wallSeconds() < pacer.due()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(pacer.due() - wallSeconds()));
      }
      if (sound.priming()) pacer.restart(wallSeconds());
      sound.feed(refreshSound(refresh), false);
      pacer.refreshed(wallSeconds());
      pacer.shift(sound.paceCorrection());
      // The queue neither starves nor grows.
      ASSERT_GT(sound.queuedFrames(), 0u) << "refresh " << refresh;
      ASSERT_LE(sound.queuedFrames(), std::size_t(sound.markFrames() + 2 * kSoundRate / 60));
    }
    // Until the queue has played out.
    while (sound.queuedFrames() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const std::vector<std::int16_t> samples = played();
  std::size_t first = 0;
  while (first < samples.size() && samples[first] == 0) ++first;  // the device's silence first
  ASSERT_LT(first, samples.size());
  const std::size_t expectedFrames = std::size_t{kRefreshes} * (kSoundRate / 60);
  std::size_t frames = 0;
  for (std::size_t i = first; i + 1 < samples.size() && frames < expectedFrames; i += 2, ++frames) {
    const int n = static_cast<int>(frames % 30000) + 1;
    ASSERT_EQ(samples[i], n) << "frame " << frames;
    ASSERT_EQ(samples[i + 1], -n) << "frame " << frames;
  }
  EXPECT_EQ(frames, expectedFrames);
}

TEST_F(DiskSound, RunningAheadDropsWhatWouldOverfillTheQueue) {
  WindowSound sound(60);
  ASSERT_TRUE(sound.playing());
  for (int refresh = 0; refresh < 600; ++refresh) sound.feed(refreshSound(refresh), true);
  // Ten seconds of sound made at once; at most the mark and one refresh queued.
  EXPECT_LE(sound.queuedFrames(), std::size_t(sound.markFrames() + kSoundRate / 60));
}

}  // namespace
}  // namespace nirk::player
