#include "bridge/player/sound_path.hpp"

#include <algorithm>
#include <cmath>

namespace nirk::player {
namespace {

// Catmull-Rom through four neighbours, at `t` between the middle two.
float cubic(float a, float b, float c, float d, float t) {
  // Gives b at t = 0 and c at t = 1. It can overshoot: 0, 1, 1, 0 at t = 0.5 gives 1.125, one
  // reason the output is saturated.
  return b + 0.5f * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)));
}

// Clamped, then rounded to the nearest with halves away from nought, as
// std::lround does, but inline and without a branch on the fraction, which is
// as good as random in sound: a minute of it is 5.76 million samples. The
// whole part fits an int and the fraction is exact in a float, so the result
// is lround's for every value.
std::int16_t saturate(float value) {
  const float clamped = std::clamp(value, -32768.0f, 32767.0f);
  const int whole = static_cast<int>(clamped);
  const float fraction = clamped - static_cast<float>(whole);
  return static_cast<std::int16_t>(whole + static_cast<int>(fraction >= 0.5f) -
                                   static_cast<int>(fraction <= -0.5f));
}

}  // namespace

SoundPath::SoundPath(double inputPerOutput, int lead, int backlog, StereoMode stereo, int volume,
                     bool soundOn)
    : step_(inputPerOutput),
      maxBacklog_(static_cast<std::size_t>(std::max(backlog, lead + 4))),
      stereo_(stereo),
      gain_(static_cast<float>(volume) / 10.0f),
      soundOn_(soundOn) {
  // One frame before the first, for the interpolation's left neighbour.
  left_.assign(static_cast<std::size_t>(lead) + 1, 0.0f);
  // With `lead` 4 there are 5 zeros and the position is 1, so the first real sample, at index 5,
  // lies 4 input frames ahead.
  right_.assign(static_cast<std::size_t>(lead) + 1, 0.0f);
  position_ = 1;
}

void SoundPath::drop(std::size_t count) {
  first_ += count;
  constexpr std::size_t kRoomGivenBack = 4096;
  if (first_ >= kRoomGivenBack && 2 * first_ >= left_.size()) {
    left_.erase(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(first_));
    right_.erase(right_.begin(), right_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
  }
}

void SoundPath::put(const std::vector<std::int16_t>& samples) {
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    left_.push_back(samples[i]);
    right_.push_back(samples[i + 1]);
  }
  if (kept() > maxBacklog_) {
    const std::size_t dropped = kept() - maxBacklog_;
    drop(dropped);
    position_ = std::max(1.0, position_ - static_cast<double>(dropped));
  }
}

void SoundPath::take(std::size_t frames, std::vector<std::int16_t>& out) {
  out.reserve(out.size() + 2 * frames);
  const float* left = left_.data() + first_;
  const float* right = right_.data() + first_;
  const std::size_t count = kept();
  for (std::size_t n = 0; n < frames; ++n) {
    float l = 0, r = 0;
    const std::size_t i = static_cast<std::size_t>(position_);
    if (i + 2 < count) {
      const float t = static_cast<float>(position_ - static_cast<double>(i));
      l = cubic(left[i - 1], left[i], left[i + 1], left[i + 2], t);
      r = cubic(right[i - 1], right[i], right[i + 1], right[i + 2], t);
      position_ += step_;
    } else if (count > 0) {
      // The core is late: hold the last sample rather than click to zero.
      l = left[count - 1];
      r = right[count - 1];
    }
    switch (stereo_) {
      case StereoMode::Mono:
        l = r = (l + r) / 2;
        break;
      case StereoMode::Swapped:
        std::swap(l, r);
        break;
      case StereoMode::Stereo:
        break;
    }
    out.push_back(soundOn_ ? saturate(l * gain_) : std::int16_t{0});
    out.push_back(soundOn_ ? saturate(r * gain_) : std::int16_t{0});
  }
  // What lies wholly behind the next output is no longer needed.
  const std::size_t used = static_cast<std::size_t>(position_);
  if (used > 1) {
    drop(used - 1);
    position_ -= static_cast<double>(used - 1);
  }
}

void SoundPath::setVolume(int volume) {
  gain_ = static_cast<float>(volume) / 10.0f;
}

}  // namespace nirk::player
