#pragma once
// Where tones go in the sound device's stream of samples, and the samples
// themselves: a square wave, each tone exactly its number of samples long.
//
// Tones are laid on a timeline that maps console time to samples, a lead ahead of
// what the device has asked for. A tone that starts where the one before it ends
// (on the console clock) joins it sample for sample; one that starts after a
// silence keeps the silence's length as long as the device has kept pace. The
// timeline starts afresh when a tone would come too late for the device, or so
// far ahead that it would sound late.
//
// A device asks for samples a buffer at a time, and its sample clock is not the
// wall clock: it may run ahead of it or behind it, by more than a buffer over a
// few seconds. So while tones are queued the console clock is paced by the device
// (soundDue): the next tone is queued a safety margin before the device could ask
// for its first sample, however the device's clock drifts.
//
// Times are named by their clock: console seconds (atConsoleSeconds) or the wall
// clock in seconds (nowWallSeconds, media/wall_clock.hpp). Pure: the caller reads the
// clocks, and serialises calls with the device's thread.

#include <cstdint>
#include <deque>
#include <optional>

namespace vanto {

class ToneTimeline {
 public:
  // `rate` samples per second; the device asks for `bufferSamples` at a time.
  ToneTimeline(int rate, int bufferSamples);

  int rate() const { return rate_; }

  // Queues a tone of freqHz for `lengthSeconds` that starts at
  // `atConsoleSeconds`; answers its first sample. A frequency the device cannot
  // carry is a silence of the same length.
  std::int64_t place(double atConsoleSeconds, double freqHz, double lengthSeconds,
                     double nowWallSeconds);

  // The device asks for the next `count` samples at `nowWallSeconds`.
  void fill(std::int16_t* out, int count, double nowWallSeconds);

  // The wall time (seconds) at which `atConsoleSeconds` is due by the device:
  // when the device will be a lead short of its samples. Nothing while no tone
  // waits to be played, or when the device has stopped asking for samples.
  std::optional<double> soundDue(double atConsoleSeconds, double nowWallSeconds) const;

  // Whether the device has asked for `seconds` of silence after the end of the
  // latest tone: nothing waits to be played, and what was has long been heard.
  bool silentFor(double seconds) const;

  // The next sample the device will ask for.
  std::int64_t position() const { return position_; }
  // How far ahead of the device's playing a tone is laid when the timeline starts
  // afresh: the burst and a safety margin for a busy console.
  std::int64_t leadSamples() const;

 private:
  struct Tone {
    std::int64_t start;
    std::int64_t length;
    double freqHz;
  };

  std::int64_t sampleAt(double atConsoleSeconds) const;
  // Where the device is playing now, estimated from when it last asked.
  double playingAt(double nowWallSeconds) const;
  bool stalled(double nowWallSeconds) const;

  int rate_;
  int buffer_;
  int burst_;  // the largest run of samples the device has asked for at once
  std::deque<Tone> tones_;
  std::int64_t position_ = 0;
  // Console time anchorTime_ falls on sample anchorSample_: the start of the
  // latest tone, so that rounding never adds up from tone to tone.
  bool anchored_ = false;
  std::int64_t anchorSample_ = 0;
  double anchorTime_ = 0;  // console seconds
  // Where the latest tone ends, in samples and on the console clock.
  std::int64_t lastEnd_ = 0;
  double lastEndAt_ = 0;  // console seconds
  // The device's requests: when the latest came, and the run it belongs to.
  bool filled_ = false;
  double lastFillAt_ = 0;  // wall seconds
  int runSamples_ = 0;
  // The square wave's phase within its period, 0..1, and whether it sounded at
  // the previous sample.
  double phase_ = 0;
  bool sounding_ = false;
};

}  // namespace vanto
