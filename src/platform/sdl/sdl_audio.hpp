#pragma once
// Tones through the sound card, laid on a ToneTimeline: tones that follow each
// other on the console clock join without a gap, and the silences between tones
// keep their length. Without a sound device everything here is silent and nothing
// fails; that there is none is said once on standard error.
//
// The device is taken at the first tone and let go of after a while of silence:
// an open device's thread wakes for every buffer, silence or not, and a menu
// that waits for its user would pay for that all the time.

#include <cstdint>
#include <optional>

#include "platform/media/sound_device.hpp"
#include "platform/sdl/tone_timeline.hpp"

namespace vanto {

class SdlTonePlayer {
 public:
  SdlTonePlayer();
  ~SdlTonePlayer();
  SdlTonePlayer(const SdlTonePlayer&) = delete;
  SdlTonePlayer& operator=(const SdlTonePlayer&) = delete;

  // Takes the sound card (silent when there is none) / lets go of it and of
  // its device.
  void open();
  void close();

  // A tone of freqHz for `lengthSeconds` that starts at `atConsoleSeconds`, at
  // wall time `nowWallSeconds` (media/wall_clock.hpp). Takes the device when it is not
  // held.
  void play(double atConsoleSeconds, double freqHz, double lengthSeconds, double nowWallSeconds);
  // Lets go of the device once it has played kQuietSeconds of silence after the
  // latest tone; cheap to call often. The next tone takes it again, starting
  // the timeline afresh.
  void letGoWhenQuiet(double nowWallSeconds);
  // The wall time (in seconds) at which letGoWhenQuiet next looks at a held
  // device; nothing when none is held.
  std::optional<double> nextQuietLookWallSeconds() const {
    return device_.isOpen() ? std::optional<double>(nextQuietLookWallSeconds_) : std::nullopt;
  }
  // The wall time at which `atConsoleSeconds` is due by the sound device
  // (ToneTimeline::soundDue).
  std::optional<double> soundDueWallSeconds(double atConsoleSeconds, double nowWallSeconds);

 private:
  static void fillCallback(void* self, std::uint8_t* stream, int bytes);
  void takeDevice();
  void closeDevice();

  // Longer than any silence inside a run of tones, whose length the timeline
  // keeps only while the device is held.
  static constexpr double kQuietSeconds = 0.5;
  static constexpr double kQuietLookSeconds = 0.1;

  media::SoundSystem sound_;
  bool deviceFailed_ = false;  // no device to be had until the next open()
  bool noDeviceSaid_ = false;
  double nextQuietLookWallSeconds_ = 0;
  media::SoundDevice device_;
  // Touched by the audio thread: only with the device locked.
  std::optional<ToneTimeline> timeline_;
};

}  // namespace vanto
