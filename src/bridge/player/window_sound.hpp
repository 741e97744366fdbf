#pragma once
// The game's sound on the sound card: 48,000 Hz stereo from the game, queued on
// the device as it comes, so that buffers join without a sample dropped or
// repeated. While the game keeps pace, the device's queue sets the pace: a
// refresh is run whenever the queue runs short of its mark, so the device never
// starves and the queue never grows. While the game runs ahead (-nodelay, Tab)
// what would go past the mark is dropped, never queued without bound.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/media/sound_device.hpp"

namespace nirk::player {

class WindowSound {
 public:
  // Takes the sound card for the game; silent (and every call cheap) when
  // there is none.
  explicit WindowSound(double refreshRate);
  ~WindowSound();
  WindowSound(const WindowSound&) = delete;
  WindowSound& operator=(const WindowSound&) = delete;

  bool playing() const { return device_.isOpen(); }

  // The sound of one refresh. `runningAhead`: the game runs faster than its
  // pace, and what would overfill the queue is dropped.
  void feed(const std::vector<std::int16_t>& samples, bool runningAhead);
  // Seconds until the queue runs short of its mark: when the next refresh is
  // due by the sound; 0 when it is due now.
  double secondsUntilWanted() const;
  // The game paused: the queue is let go of, and the device plays silence.
  void pause();

  // Frames the queue holds at its mark.
  int markFrames() const { return markFrames_; }

 private:
  media::SoundSystem system_;
  media::SoundDevice device_;
  int markFrames_ = 0;
  bool started_ = false;  // the device plays: the first mark's worth was queued
};

}  // namespace nirk::player
