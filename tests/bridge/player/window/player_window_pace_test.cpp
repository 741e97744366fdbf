// The game window's pace, messages and sound: refreshes on a fixed grid that a
// late wake-up does not slow and a long hold-up does not rush; each message for
// three seconds; and the sound through SDL's disk driver, the speakers' stand-in,
// joined without a sample dropped or repeated, its queue nudging the pace so
// that it neither starves the device nor grows whatever the device's clock, and
// never queued without bound while the game runs ahead.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/temp_folder.hpp"

namespace nirk::player {
namespace {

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

// At pace every refresh's sound is queued, above the mark too, and the device
// plays the buffers one after the other. Opened for a game of two refreshes a
// second, the sound holds the device back until a mark of about a second is
// queued: a 60 Hz game's refreshes fill it before the device takes anything,
// and the few after it are queued with that second still ahead of the device,
// so that however late this thread runs the device does not starve between two
// buffers and put silence there.
TEST_F(DiskSound, AtPaceTheBuffersJoinWithoutASampleDroppedOrRepeated) {
  int refreshes = 0;
  {
    WindowSound sound(2);
    ASSERT_TRUE(sound.playing());
    while (sound.priming()) sound.feed(refreshSound(refreshes++), false);
    ASSERT_GT(refreshes, 30) << "a run of many refreshes";
    for (const int last = refreshes + 3; refreshes < last; ++refreshes) {
      sound.feed(refreshSound(refreshes), false);
    }
    // Until the device has taken the whole run; closing it then waits for its
    // thread to write out what it took.
    while (sound.queuedFrames() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::vector<std::int16_t> samples = played();
  std::size_t first = 0;
  while (first < samples.size() && samples[first] == 0) ++first;  // the device's silence first
  ASSERT_LT(first, samples.size());
  const std::size_t expectedFrames = std::size_t(refreshes) * (kSoundRate / 60);
  ASSERT_GE(samples.size() - first, 2 * expectedFrames) << "frames missing";
  for (std::size_t frame = 0; frame < expectedFrames; ++frame) {
    const int n = static_cast<int>(frame % 30000) + 1;
    ASSERT_EQ(samples[first + 2 * frame], n) << "frame " << frame;
    ASSERT_EQ(samples[first + 2 * frame + 1], -n) << "frame " << frame;
  }
  // Then the device's silence again: nothing played twice.
  for (std::size_t i = first + 2 * expectedFrames; i < samples.size(); ++i) {
    ASSERT_EQ(samples[i], 0) << "sample " << i - first << " after the run";
  }
}

// The window's loop on a clock of the test's own, against a device whose clock
// runs `speed` times the wall clock's, taking its buffer at a time: the
// refreshes on the pacer's grid, each woken a little late, nudged by the
// queue. For ten minutes of play the device never finds less than a buffer
// queued, and the queue never grows past its mark by more than two refreshes.
TEST_F(DiskSound, AtPaceTheQueueNeitherStarvesNorGrowsWhateverTheDevicesClock) {
  WindowSound sound(60);
  ASSERT_TRUE(sound.playing());
  const std::size_t mark = static_cast<std::size_t>(sound.markFrames());
  constexpr std::size_t kPerRefresh = kSoundRate / 60;
  constexpr std::size_t kDeviceBuffer = 1024;  // what the sound asks of the device
  // 1.016: SDL's disk driver, which waits a whole 21 ms for 21.3 ms of sound.
  for (const double speed : {0.95, 0.99, 1.0, 1.016, 1.05}) {
    SCOPED_TRACE(testing::Message() << "device clock at " << speed);
    // The refreshes that fill the mark come at once, and the device plays.
    double now = 0;
    std::size_t queued = 0;
    while (queued < mark) queued += kPerRefresh;
    media::RefreshPacer pacer(60, now);
    pacer.refreshed(now);
    double deviceTakes = now;
    for (int refresh = 0; refresh < 60 * 600; ++refresh) {
      now = std::max(now, pacer.due() + 0.001 * (refresh % 5));
      for (; deviceTakes <= now; deviceTakes += kDeviceBuffer / (kSoundRate * speed)) {
        ASSERT_GE(queued, kDeviceBuffer) << "starved before refresh " << refresh;
        queued -= kDeviceBuffer;
      }
      queued += kPerRefresh;
      pacer.refreshed(now);
      pacer.shift(WindowSound::paceCorrectionFor(queued, static_cast<int>(mark)));
      ASSERT_LE(queued, mark + 2 * kPerRefresh) << "refresh " << refresh;
    }
  }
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
