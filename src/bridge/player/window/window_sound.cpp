#include "bridge/player/window/window_sound.hpp"

#include <algorithm>
#include <cmath>

#include "bridge/player/game_session.hpp"

namespace nirk::player {

namespace {

// The device's own buffer, in frames: about 21 ms.
constexpr int kDeviceBufferFrames = 1024;
// Beyond its own buffer the device is kept this far ahead, in refreshes, so that
// a refresh that comes a little late still finds sound queued.
constexpr double kMarkRefreshes = 2.0;

}  // namespace

WindowSound::WindowSound(double refreshRate) {
  if (!system_.open()) return;
  const std::optional<media::SoundFormat> format = device_.open(
      {kSoundRate, kSoundChannels, kDeviceBufferFrames}, media::SoundDevice::Takes::ExactFormat);
  if (!format) return;
  const double perRefresh = kSoundRate / std::max(refreshRate, 1.0);
  markFrames_ = format->bufferFrames + static_cast<int>(std::ceil(perRefresh * kMarkRefreshes));
}

WindowSound::~WindowSound() {
  device_.close();
  system_.close();
}

void WindowSound::feed(const std::vector<std::int16_t>& samples, bool runningAhead) {
  if (!device_.isOpen() || samples.empty()) return;
  if (runningAhead && device_.queuedFrames() >= static_cast<std::size_t>(markFrames_)) return;
  device_.queue(samples.data(), samples.size());
  // The device starts once the mark's worth is there, so that it does not
  // starve between the first refreshes.
  if (!started_ && device_.queuedFrames() >= static_cast<std::size_t>(markFrames_)) {
    device_.play();
    started_ = true;
  }
}

double WindowSound::paceCorrection() const {
  if (!device_.isOpen() || !started_) return 0;
  return paceCorrectionFor(device_.queuedFrames(), markFrames_);
}

double WindowSound::paceCorrectionFor(std::size_t queuedFrames, int markFrames) {
  // The device takes its buffer at a time, so the queue's level jumps; a small
  // part of its distance from the mark is corrected at each refresh.
  constexpr double kGain = 0.05;
  const double distance = static_cast<double>(queuedFrames) - markFrames;
  return std::clamp(distance / kSoundRate * kGain, -kMostCorrection, kMostCorrection);
}

void WindowSound::pause() {
  if (!device_.isOpen()) return;
  device_.clearQueue();
  device_.pause();
  started_ = false;
}

}  // namespace nirk::player
