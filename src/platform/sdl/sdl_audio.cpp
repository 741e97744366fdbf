/*
 * Plays console tones through a mono device whose audio thread pulls samples from a shared
 * timeline. The first tone opens the device and creates timeline_; later calls place tones on it,
 * ask it for timing, or close both after enough silence. timeline_ exists exactly while the device
 * is open, so an open device is the check made before using it.
 */
#include "platform/sdl/sdl_audio.hpp"

#include <cstdio>

#include "platform/media/wall_clock.hpp"

namespace vanto {

namespace {

constexpr int kWantedRate = 44100;
// Only a request: the timeline uses the rate and buffer size the device answers with.
constexpr int kBufferSamples = 512;

}  // namespace

SdlTonePlayer::SdlTonePlayer() {
  open();
}

SdlTonePlayer::~SdlTonePlayer() {
  close();
}

void SdlTonePlayer::open() {
  if (sound_.isOpen()) return;
  // Clearing the failure lets the next tone try for a device again.
  if (sound_.open()) deviceFailed_ = false;
}

void SdlTonePlayer::close() {
  closeDevice();
  sound_.close();
}

void SdlTonePlayer::takeDevice() {
  if (device_.isOpen() || deviceFailed_) return;
  const std::optional<media::SoundFormat> format =
      sound_.isOpen() ? device_.open({kWantedRate, 1, kBufferSamples},
                                     media::SoundDevice::Takes::OtherRateAndBuffer,
                                     &SdlTonePlayer::fillCallback, this)
                      : std::nullopt;
  if (!format) {
    deviceFailed_ = true;
    // Said once for the whole run, however often the card is tried again.
    if (!noDeviceSaid_) {
      std::fprintf(stderr, "vanto: %s\n", media::SoundDevice::kNoDeviceLine);
      std::fflush(stderr);
      noDeviceSaid_ = true;
    }
    return;
  }
  // The device is paused until it plays below, so its thread does not see this.
  timeline_.emplace(format->rate, format->bufferFrames);
  device_.play();
}

void SdlTonePlayer::closeDevice() {
  if (!device_.isOpen()) return;
  // fillCallback dereferences timeline_ unchecked, so the device closes before the timeline goes.
  device_.close();
  timeline_.reset();
}

void SdlTonePlayer::play(double atConsoleSeconds, double freqHz, double lengthSeconds,
                         double nowWallSeconds) {
  // Written as a negation so that NaN is turned away along with zero and negative lengths.
  if (!(lengthSeconds > 0)) return;
  takeDevice();
  if (!device_.isOpen()) return;
  device_.lock();
  timeline_->place(atConsoleSeconds, freqHz, lengthSeconds, nowWallSeconds);
  device_.unlock();
}

void SdlTonePlayer::letGoWhenQuiet(double nowWallSeconds) {
  // Limits how often the lock is taken: after a look at 12.0 s, calls before 12.1 s return here.
  if (!device_.isOpen() || nowWallSeconds < nextQuietLookWallSeconds_) return;
  nextQuietLookWallSeconds_ = nowWallSeconds + kQuietLookSeconds;
  device_.lock();
  const bool quiet = timeline_->silentFor(kQuietSeconds);
  device_.unlock();
  if (quiet) closeDevice();
}

std::optional<double> SdlTonePlayer::soundDueWallSeconds(double atConsoleSeconds,
                                                         double nowWallSeconds) {
  if (!device_.isOpen()) return std::nullopt;
  device_.lock();
  std::optional<double> due = timeline_->soundDue(atConsoleSeconds, nowWallSeconds);
  device_.unlock();
  return due;
}

void SdlTonePlayer::fillCallback(void* self, std::uint8_t* stream, int bytes) {
  // SDL holds the device's lock while it calls this.
  auto& player = *static_cast<SdlTonePlayer*>(self);
  // The length comes in bytes: 1024 bytes are 512 samples.
  player.timeline_->fill(reinterpret_cast<std::int16_t*>(stream),
                         bytes / static_cast<int>(sizeof(std::int16_t)), media::wallSeconds());
}

}  // namespace vanto
