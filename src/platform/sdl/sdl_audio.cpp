#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>

#include <chrono>

namespace vanto {

namespace {

constexpr int kWantedRate = 44100;
constexpr int kBufferSamples = 512;

}  // namespace

SdlTonePlayer::SdlTonePlayer() {
  open();
}

SdlTonePlayer::~SdlTonePlayer() {
  close();
}

double SdlTonePlayer::wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SdlTonePlayer::open() {
  if (open_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  open_ = true;
  deviceFailed_ = false;
}

void SdlTonePlayer::close() {
  closeDevice();
  if (!open_) return;
  open_ = false;
  // Letting go of the whole subsystem frees the sound card for another program.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlTonePlayer::takeDevice() {
  if (device_ || !open_ || deviceFailed_) return;
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &SdlTonePlayer::fillCallback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (!device_) {
    deviceFailed_ = true;
    return;
  }
  // The device is paused until unpaused below, so its thread does not see this.
  timeline_.emplace(obtained.freq > 0 ? obtained.freq : kWantedRate,
                    obtained.samples > 0 ? obtained.samples : kBufferSamples);
  SDL_PauseAudioDevice(device_, 0);
}

void SdlTonePlayer::closeDevice() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  timeline_.reset();
}

void SdlTonePlayer::play(double at, double freqHz, double seconds, double now) {
  if (!(seconds > 0)) return;
  takeDevice();
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  timeline_->place(at, freqHz, seconds, now);
  SDL_UnlockAudioDevice(device_);
}

void SdlTonePlayer::letGoWhenQuiet(double now) {
  if (!device_ || now < nextQuietLook_) return;
  nextQuietLook_ = now + kQuietLookSeconds;
  SDL_LockAudioDevice(device_);
  const bool quiet = timeline_->silentFor(kQuietSeconds);
  SDL_UnlockAudioDevice(device_);
  if (quiet) closeDevice();
}

std::optional<double> SdlTonePlayer::soundDue(double at, double now) {
  if (!device_) return std::nullopt;
  SDL_LockAudioDevice(device_);
  std::optional<double> due = timeline_->soundDue(at, now);
  SDL_UnlockAudioDevice(device_);
  return due;
}

void SdlTonePlayer::fillCallback(void* self, std::uint8_t* stream, int bytes) {
  // SDL holds the device's lock while it calls this.
  auto& player = *static_cast<SdlTonePlayer*>(self);
  player.timeline_->fill(reinterpret_cast<std::int16_t*>(stream),
                         bytes / static_cast<int>(sizeof(std::int16_t)), wallSeconds());
}

}  // namespace vanto
