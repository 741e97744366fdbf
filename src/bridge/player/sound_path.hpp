#pragma once
// The core's sound on its way to the speakers: resampled from the core's rate,
// scaled by the game's speed, to kSoundRate, then -stereo and -volume. Pure.
//
// The resampler walks the core's samples at an exact step, so that a steady
// tone stays steady across any number of calls: no sample is dropped or
// repeated where one call's sound meets the next. (SDL 2's audio stream
// resamples each piece on its own and loses the fraction of a sample at every
// join, which is audible as a rattle on a pure tone.) It plays a little behind
// the core, by two of the core's frames, so that a refresh in which no core
// frame falls still has sound to give.

#include <cstdint>
#include <vector>

#include "bridge/play_request.hpp"

namespace nirk::player {

class SoundPath {
 public:
  // `inputPerOutput`: core samples to each output sample (core rate x speed /
  // kSoundRate); `lead`: core samples of silence the output starts behind;
  // `backlog`: the most core samples ever kept waiting, beyond which the
  // oldest go (only a core that gives more sound than its rate says fills it).
  SoundPath(double inputPerOutput, int lead, int backlog, StereoMode stereo, int volume,
            bool soundOn);

  // The core's samples, interleaved left and right.
  void put(const std::vector<std::int16_t>& samples);

  // -volume's scale (tenths of unity gain), from the next sample on.
  void setVolume(int volume);

  // Appends exactly `frames` output frames (left, right) to `out`.
  void take(std::size_t frames, std::vector<std::int16_t>& out);

 private:
  // Drops the oldest `count` frames kept.
  void drop(std::size_t count);
  std::size_t kept() const { return left_.size() - first_; }

  double step_;
  double position_ = 0;  // into the frames kept, from the first: the next output's place
  std::size_t maxBacklog_;
  // The frames kept are those from `first_` on: the oldest go by moving it,
  // and the room they leave is given back now and then, so that a refresh's
  // samples cost a few stores and reading them is plain indexing.
  std::vector<float> left_, right_;
  std::size_t first_ = 0;
  StereoMode stereo_;
  float gain_;
  bool soundOn_;
};

}  // namespace nirk::player
