#include "platform/sdl/tone_timeline.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vanto {

namespace {

constexpr std::int16_t kAmplitude = 6000;
// Room for the console between the last look at the device and the queueing of
// the next tone: the time a busy machine may keep it from running.
constexpr double kSafetySeconds = 0.06;
// A tone after a silence that would sound later than this past its lead starts the
// timeline afresh rather than keep the silence's length.
constexpr double kMostLateSeconds = 0.1;
// Requests closer together than this part of a buffer's time belong to one run.
constexpr double kRunGapBuffers = 0.25;
// A device that has not asked for samples for this many of its runs (or this
// long) has stopped; the console no longer waits for it.
constexpr double kStallRuns = 4;
constexpr double kStallSeconds = 0.25;
// The longest run counted: a lead beyond it would sound late.
constexpr double kLongestRunSeconds = 0.25;

}  // namespace

ToneTimeline::ToneTimeline(int rate, int bufferSamples)
    : rate_(std::max(rate, 1)),
      buffer_(std::max(bufferSamples, 1)),
      burst_(std::min(buffer_, static_cast<int>(kLongestRunSeconds * rate_))) {}

std::int64_t ToneTimeline::leadSamples() const {
  return burst_ + std::llround(kSafetySeconds * rate_);
}

std::int64_t ToneTimeline::sampleAt(double atConsoleSeconds) const {
  return anchorSample_ + std::llround((atConsoleSeconds - anchorTime_) * rate_);
}

double ToneTimeline::playingAt(double nowWallSeconds) const {
  if (!filled_) return static_cast<double>(position_);
  double earliest = static_cast<double>(position_ - burst_);
  return std::clamp(earliest + (nowWallSeconds - lastFillAt_) * rate_, earliest,
                    static_cast<double>(position_));
}

bool ToneTimeline::stalled(double nowWallSeconds) const {
  double longest = std::max(kStallSeconds, kStallRuns * burst_ / rate_);
  return !filled_ || nowWallSeconds - lastFillAt_ > longest;
}

std::int64_t ToneTimeline::place(double atConsoleSeconds, double freqHz, double lengthSeconds,
                                 double nowWallSeconds) {
  std::int64_t start = 0;
  bool kept = false;
  if (anchored_) {
    start = sampleAt(atConsoleSeconds);
    // A tone that starts where the one before it ends on the console clock (within
    // half a sample: the clock's own rounding) follows it, unless the device has
    // already asked for samples past that end.
    if (std::abs(atConsoleSeconds - lastEndAt_) * rate_ <= 0.5 && lastEnd_ >= position_) {
      start = lastEnd_;
      kept = true;
    } else {
      // After a silence: it keeps its place when the device has not come near it
      // and it would not sound late.
      bool clear =
          start >= lastEnd_ && start >= position_ + std::llround(kSafetySeconds * rate_ / 2);
      bool timely = start - playingAt(nowWallSeconds) <= leadSamples() + kMostLateSeconds * rate_;
      kept = clear && timely;
    }
  }
  if (!kept) {
    // Afresh: a lead after where the device plays, and never over a queued tone.
    start =
        std::max(static_cast<std::int64_t>(std::ceil(playingAt(nowWallSeconds))) + leadSamples(),
                 std::max(lastEnd_, position_));
  }
  std::int64_t length = std::max<std::int64_t>(std::llround(lengthSeconds * rate_), 0);
  anchored_ = true;
  anchorTime_ = atConsoleSeconds;
  anchorSample_ = start;
  if (length > 0) tones_.push_back(Tone{start, length, freqHz});
  lastEnd_ = start + length;
  lastEndAt_ = atConsoleSeconds + lengthSeconds;
  return start;
}

std::optional<double> ToneTimeline::soundDue(double atConsoleSeconds, double nowWallSeconds) const {
  if (!anchored_ || position_ >= lastEnd_ || stalled(nowWallSeconds)) return std::nullopt;
  double samplesToGo =
      static_cast<double>(sampleAt(atConsoleSeconds) - leadSamples()) - playingAt(nowWallSeconds);
  return nowWallSeconds + samplesToGo / rate_;
}

bool ToneTimeline::silentFor(double seconds) const {
  return position_ - lastEnd_ >= std::llround(seconds * rate_);
}

void ToneTimeline::fill(std::int16_t* out, int count, double nowWallSeconds) {
  if (count <= 0) return;
  bool sameRun = filled_ && nowWallSeconds - lastFillAt_ < kRunGapBuffers * buffer_ / rate_;
  runSamples_ = sameRun ? runSamples_ + count : count;
  burst_ = std::clamp(runSamples_, burst_, static_cast<int>(kLongestRunSeconds * rate_));
  filled_ = true;
  lastFillAt_ = nowWallSeconds;

  for (int i = 0; i < count; ++i) {
    std::int64_t sample = position_ + i;
    while (!tones_.empty() && tones_.front().start + tones_.front().length <= sample) {
      tones_.pop_front();
    }
    const Tone* tone = tones_.empty() || sample < tones_.front().start ? nullptr : &tones_.front();
    double step = tone ? tone->freqHz / rate_ : 0.0;
    if (!tone || !(step > 0.0) || step >= 0.5) {
      // Silence, or a frequency the device cannot carry.
      out[i] = 0;
      sounding_ = false;
      continue;
    }
    // A tone after silence starts at the beginning of its period; a tone that
    // follows another carries its phase on, so the join makes no click.
    if (!sounding_) phase_ = 0.0;
    sounding_ = true;
    out[i] = phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    phase_ += step;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
  }
  position_ += count;
}

}  // namespace vanto
