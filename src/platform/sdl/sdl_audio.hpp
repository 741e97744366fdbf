#pragma once
// Tones through the sound card, laid on a ToneTimeline: tones that follow each
// other on the console clock join without a gap, and the silences between tones
// keep their length. Without a sound device everything here is silent and nothing
// fails.

#include <cstdint>
#include <optional>

#include "platform/sdl/tone_timeline.hpp"

namespace vanto {

class SdlTonePlayer {
 public:
  SdlTonePlayer();
  ~SdlTonePlayer();
  SdlTonePlayer(const SdlTonePlayer&) = delete;
  SdlTonePlayer& operator=(const SdlTonePlayer&) = delete;

  // Takes the sound device (silent when there is none) / lets go of it.
  void open();
  void close();

  // A tone of freqHz for `seconds` that starts at console time `at`; `now` is the
  // wall clock (steady, in seconds).
  void play(double at, double freqHz, double seconds, double now);
  // When console time `at` is due by the sound device (ToneTimeline::soundDue).
  std::optional<double> soundDue(double at, double now);

  // The wall clock the timeline works on: the steady clock, in seconds.
  static double wallSeconds();

 private:
  static void fillCallback(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t device_ = 0;
  // Touched by the audio thread: only with the device locked.
  std::optional<ToneTimeline> timeline_;
};

}  // namespace vanto
