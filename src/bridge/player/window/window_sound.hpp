#pragma once
// The game's sound on the sound card: 48,000 Hz stereo from the game, queued on
// the device as it comes, so that buffers join without a sample dropped or
// repeated. While the game keeps pace, the refreshes follow the wall clock,
// evenly spaced so that a key waits at most one for the game, and the queue
// nudges that pace: a queue above its mark slows the refreshes a little, one
// below it hastens them, so the device never starves however far its clock
// drifts from the wall clock, and the queue never grows. While the game runs
// ahead (-nodelay, Tab) what would go past the mark is dropped, never queued
// without bound.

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
  // Before the device plays, the first mark's worth is queued at once, so that
  // it does not starve between the first refreshes.
  bool priming() const { return device_.isOpen() && !started_; }
  // Seconds to shift the next refresh by (later when positive), after the
  // queue's distance from its mark.
  double paceCorrection() const;
  // The same for a queue of `queuedFrames` and a mark of `markFrames`, the
  // device playing.
  static double paceCorrectionFor(std::size_t queuedFrames, int markFrames);
  // Frames queued and not yet played.
  std::size_t queuedFrames() const { return device_.queuedFrames(); }
  // The game paused: the queue is let go of, and the device plays silence.
  void pause();

  // Each correction is at most this, a sixteenth of a 60 Hz refresh.
  static constexpr double kMostCorrection = 0.001;
  // Frames the queue holds at its mark.
  int markFrames() const { return markFrames_; }

 private:
  media::SoundSystem system_;
  media::SoundDevice device_;
  int markFrames_ = 0;
  bool started_ = false;  // the device plays: the first mark's worth was queued
};

}  // namespace nirk::player
