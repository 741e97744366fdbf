// Tones on the sound device's timeline, against a fake wall clock and a fake
// device: the device asks for a buffer at a time on its own clock, which may run
// ahead of the wall clock or behind it, and the console, paced as the window
// paces it, queues each tone when the one before it ends on the console clock.

#include "platform/sdl/tone_timeline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/console_pacer.hpp"

namespace vanto {
namespace {

constexpr int kRate = 44100;

struct Device {
  int bufferSamples;
  // The time between the device's requests, as a part of the buffer's duration:
  // below 1 it runs ahead of the wall clock, above 1 behind it.
  double period;
  // Buffers asked for at once, one right after the other.
  int buffersAtOnce = 1;
};

// The console and the device side by side on one fake wall clock.
class SoundRig {
  Device device_;
  double now_;
  double nextFillAt_;

 public:
  explicit SoundRig(Device device, double startAt = 100.0)
      : device_(device),
        now_(startAt),
        nextFillAt_(startAt),
        timeline(kRate, device.bufferSamples),
        pacer(0.0, startAt) {}

  // Time passes on the console clock, and the console sleeps as the window does.
  void passTime(double seconds) {
    clock_ += seconds;
    for (;;) {
      double wake = pacer.wakeAt(clock_, now_, timeline.soundDue(clock_, now_));
      if (wake <= now_) return;
      // The window sleeps at most 10 ms at a time and then looks again.
      advanceTo(std::min(wake, now_ + 0.01));
    }
  }

  // As the console's playTone: a tone still sounding on the console clock is
  // waited for first.
  // Answers the tone's first sample.
  std::int64_t playTone(double freqHz, double seconds) {
    toneEnds();
    std::int64_t start = timeline.place(clock_, freqHz, seconds, now_);
    toneEnd_ = clock_ + seconds;
    return start;
  }

  // Until the last tone ends on the console clock.
  void toneEnds() {
    if (clock_ < toneEnd_) passTime(toneEnd_ - clock_);
  }

  // The console is kept from running (a busy machine) while the device goes on.
  void stall(double seconds) { advanceTo(now_ + seconds); }

  // Lets the device play everything queued, and a little silence after it.
  void finish() {
    toneEnds();
    advanceTo(now_ + 0.5);
  }

  void stopDevice() { deviceStopped_ = true; }

  double now() const { return now_; }
  double clock() const { return clock_; }
  const std::vector<std::int16_t>& stream() const { return stream_; }

  ToneTimeline timeline;
  ConsolePacer pacer;

 private:
  void advanceTo(double until) {
    while (!deviceStopped_ && nextFillAt_ <= until) {
      for (int i = 0; i < device_.buffersAtOnce; ++i) {
        std::vector<std::int16_t> buffer(device_.bufferSamples);
        timeline.fill(buffer.data(), device_.bufferSamples, nextFillAt_);
        stream_.insert(stream_.end(), buffer.begin(), buffer.end());
      }
      nextFillAt_ += device_.buffersAtOnce * device_.period * device_.bufferSamples /
                     static_cast<double>(kRate);
    }
    now_ = std::max(now_, until);
  }

  double clock_ = 0.0;
  double toneEnd_ = 0.0;
  bool deviceStopped_ = false;
  std::vector<std::int16_t> stream_;
};

// The stream as runs of sound and silence, without the silence before the first
// sound and after the last.
std::vector<std::string> runs(const std::vector<std::int16_t>& stream) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < stream.size() && stream[i] == 0) ++i;
  while (i < stream.size()) {
    bool sounding = stream[i] != 0;
    std::size_t start = i;
    while (i < stream.size() && (stream[i] != 0) == sounding) ++i;
    if (sounding || i < stream.size()) {
      out.push_back((sounding ? "sound " : "silence ") + std::to_string(i - start));
    }
  }
  return out;
}

// The tones of the title scene's kind: many short ones back to back.
const std::vector<double> kMelodyHz = {660, 440, 880, 523, 784, 330, 988, 587};

std::int64_t samplesOf(double seconds) {
  return std::llround(seconds * kRate);
}

struct DeviceCase {
  const char* name;
  Device device;
};

void PrintTo(const DeviceCase& c, std::ostream* os) {
  *os << c.name;
}

class AnyDevice : public testing::TestWithParam<DeviceCase> {};

// 40 tones back to back for 4.4 s, then 0.25 s of silence, then two more: over
// that time a device 10% off the wall clock drifts by 0.44 s, well beyond its
// buffer, and the lead the timeline started with.
TEST_P(AnyDevice, QueuedTonesJoinSampleExactAndASilenceKeepsItsLength) {
  SoundRig rig(GetParam().device, 1234.5);
  rig.passTime(0.3);
  std::int64_t first = 0;
  for (int i = 0; i < 40; ++i) {
    double seconds = (i % 4 + 1) / 18.2;
    rig.playTone(kMelodyHz[i % kMelodyHz.size()], seconds);
    first += samplesOf(seconds);
    rig.passTime(0.004);  // some drawing while the tone sounds
  }
  rig.toneEnds();
  rig.passTime(0.25);
  rig.playTone(660, 0.2);
  rig.playTone(1000, 1.0 / 18.2);
  rig.finish();

  std::vector<std::string> got = runs(rig.stream());
  ASSERT_EQ(got.size(), 3u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "sound " + std::to_string(first));
  EXPECT_EQ(got[2], "sound " + std::to_string(samplesOf(0.2) + samplesOf(1.0 / 18.2)));
  std::int64_t silence = std::stoll(got[1].substr(8));
  // A silence keeps its length on the faster of the two clocks, give or take the
  // lead; it never shrinks.
  double faster = std::max(1.0, 1.0 / GetParam().device.period);
  EXPECT_GE(silence, samplesOf(0.25) - 1);
  EXPECT_LE(silence, samplesOf(0.25 * faster) + rig.timeline.leadSamples());
}

INSTANTIATE_TEST_SUITE_P(ToneTimeline, AnyDevice,
                         testing::Values(DeviceCase{"OnTheWallClock", {512, 1.0}},
                                         DeviceCase{"FivePercentAhead", {512, 0.95}},
                                         DeviceCase{"FivePercentBehind", {512, 1.05}},
                                         DeviceCase{"BigBufferTenPercentAhead", {4096, 0.9}},
                                         DeviceCase{"BigBufferTenPercentBehind", {4096, 1.1}},
                                         DeviceCase{"EightBuffersAtOnce", {512, 1.0, 8}},
                                         DeviceCase{"EightBuffersAtOnceAhead", {256, 0.9, 8}},
                                         DeviceCase{"SmallBufferFarAhead", {128, 0.7}}),
                         [](const testing::TestParamInfo<DeviceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ToneTimeline, ABusyConsoleWithinTheSafetyMarginStillJoins) {
  SoundRig rig({1024, 0.95});
  rig.passTime(0.1);
  std::int64_t total = 0;
  for (int i = 0; i < 20; ++i) {
    rig.playTone(kMelodyHz[i % kMelodyHz.size()], 0.1);
    total += samplesOf(0.1);
    // Kept from running for 40 ms just before the next tone is due.
    rig.passTime(0.1 - 0.001);
    rig.stall(0.04);
  }
  rig.finish();
  EXPECT_EQ(runs(rig.stream()), std::vector<std::string>{"sound " + std::to_string(total)});
}

// A console kept from running for longer than the lead comes too late for its next
// tone: that tone starts afresh, a lead after what the device has played, and the
// tones after it join it again.
TEST(ToneTimeline, ATooLateToneStartsTheTimelineAfreshAndTheNextOnesJoinIt) {
  SoundRig rig({512, 1.0});
  rig.passTime(0.1);
  rig.playTone(440, 0.1);
  rig.passTime(0.1);
  rig.stall(0.5);
  std::int64_t device = rig.timeline.position();
  std::int64_t late = rig.playTone(880, 0.1);
  EXPECT_EQ(rig.timeline.leadSamples(), 512 + samplesOf(0.06));
  rig.playTone(660, 0.1);
  rig.playTone(550, 0.1);
  rig.finish();
  std::vector<std::string> got = runs(rig.stream());
  ASSERT_EQ(got.size(), 3u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "sound " + std::to_string(samplesOf(0.1)));
  EXPECT_EQ(got[2], "sound " + std::to_string(3 * samplesOf(0.1)));
  // The late tone comes within a lead of what the device had asked for, not at its
  // place on the old timeline, which the device has long passed.
  EXPECT_GT(late, device);
  EXPECT_LE(late, device + rig.timeline.leadSamples());
  EXPECT_EQ(rig.stream()[late - 1], 0);
  EXPECT_NE(rig.stream()[late], 0);
}

// The console follows the device while tones are queued: one that runs behind holds
// the console back, one that runs ahead hurries it; without tones the wall clock
// sets the pace again, from where the sound left it.
TEST(ToneTimeline, TheDeviceSetsThePaceWhileTonesAreQueued) {
  struct Case {
    double period;
    double slowest;
    double fastest;
  };
  for (Case c : {Case{1.0, 0.99, 1.01}, Case{1.1, 1.09, 1.11}, Case{0.9, 0.89, 0.91}}) {
    SoundRig rig({512, c.period});
    rig.passTime(0.1);
    double start = rig.now();
    for (int i = 0; i < 30; ++i) rig.playTone(440, 0.1);
    double tonesTook = rig.now() - start;
    EXPECT_GE(tonesTook, 2.9 * c.slowest) << c.period;
    EXPECT_LE(tonesTook, 2.9 * c.fastest) << c.period;
    rig.toneEnds();
    rig.passTime(0.5);  // the device plays what is queued
    start = rig.now();
    rig.passTime(1.0);
    EXPECT_NEAR(rig.now() - start, 1.0, 0.003) << c.period;
  }
}

TEST(ToneTimeline, ADeviceThatStoppedAskingDoesNotHoldTheConsole) {
  SoundRig rig({512, 1.0});
  rig.passTime(0.1);
  rig.playTone(440, 0.5);
  rig.stopDevice();
  double start = rig.now();
  rig.playTone(880, 0.5);
  rig.playTone(660, 0.5);
  rig.passTime(0.5);
  // Nothing holds the console but the wall clock, once the device has been silent
  // for a quarter second.
  EXPECT_NEAR(rig.now() - start, 2.0, 0.3);
}

// The device may be let go of only once it has asked for that much silence after
// the latest tone: never while a tone is queued or a silence between two tones
// is being played, however long the tone.
TEST(ToneTimeline, SilentForCountsTheSilenceAskedForAfterTheLatestTone) {
  SoundRig rig({512, 1.0});
  rig.passTime(0.1);
  rig.playTone(440, 1.0);
  EXPECT_FALSE(rig.timeline.silentFor(0.5));  // queued, not yet asked for
  rig.passTime(0.9);
  EXPECT_FALSE(rig.timeline.silentFor(0.5));  // still sounding
  rig.toneEnds();
  rig.stall(0.3);
  EXPECT_FALSE(rig.timeline.silentFor(0.5));
  rig.playTone(880, 0.1);  // after a silence of 0.3 s: not long enough
  rig.toneEnds();
  rig.stall(0.4);
  EXPECT_FALSE(rig.timeline.silentFor(0.5));
  rig.stall(0.4);
  EXPECT_TRUE(rig.timeline.silentFor(0.5));
  EXPECT_FALSE(rig.timeline.silentFor(2.0));
}

// The square wave: each tone its frequency for its number of samples; a tone that
// follows another carries its phase on; a frequency the device cannot carry is a
// silence of the same length.
TEST(ToneTimeline, SquareWavesOfTheirFrequencyAndLength) {
  SoundRig rig({512, 1.0});
  rig.passTime(0.1);
  // Periods of 32 and 16 samples.
  rig.playTone(kRate / 32.0, 0.1);
  rig.playTone(kRate / 32.0, 0.1);
  rig.playTone(30000, 0.1);
  rig.playTone(kRate / 16.0, 0.1);
  rig.finish();
  const std::vector<std::int16_t>& s = rig.stream();
  std::size_t first =
      std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; }) - s.begin();
  // High for half the period, then low, on across the join of the first two.
  for (std::size_t i = 0; i < 8820; ++i) {
    ASSERT_EQ(s[first + i], (i % 32) < 16 ? 6000 : -6000) << i;
  }
  EXPECT_EQ(runs(s), (std::vector<std::string>{"sound 8820", "silence 4410", "sound 4410"}));
  std::size_t high = first + 8820 + 4410;
  for (std::size_t i = 0; i < 4410; ++i) ASSERT_EQ(s[high + i], (i % 16) < 8 ? 6000 : -6000) << i;
}

}  // namespace
}  // namespace vanto
