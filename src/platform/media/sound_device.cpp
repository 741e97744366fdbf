#include "platform/media/sound_device.hpp"

#include <SDL.h>

#include "platform/media/library_chatter.hpp"

namespace media {

// The sound libraries under SDL speak for themselves on standard error as SDL
// tries them: without a sound card ALSA alone writes eight lines ("ALSA lib
// ... Unknown PCM default"). Their words mean nothing to a user, so they are
// held while the audio subsystem and its device open, and dropped; the
// program says kNoDeviceLine instead.

bool SoundSystem::open() {
  if (!open_) {
    const LibraryChatter chatter;
    open_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  return open_;
}

void SoundSystem::close() {
  if (!open_) return;
  open_ = false;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<SoundFormat> SoundDevice::open(SoundFormat wanted, Takes takes, Fill fill,
                                             void* user) {
  close();
  SDL_AudioSpec asked{};
  asked.freq = wanted.rate;
  asked.format = AUDIO_S16SYS;
  asked.channels = static_cast<Uint8>(wanted.channels);
  asked.samples = static_cast<Uint16>(wanted.bufferFrames);
  asked.callback = fill;
  asked.userdata = user;
  SDL_AudioSpec obtained{};
  const int changes = takes == Takes::OtherRateAndBuffer
                          ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE
                          : 0;
  {
    const LibraryChatter chatter;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &asked, &obtained, changes);
  }
  if (!device_) return std::nullopt;
  channels_ = obtained.channels > 0 ? obtained.channels : wanted.channels;
  return SoundFormat{obtained.freq > 0 ? obtained.freq : wanted.rate, channels_,
                     obtained.samples > 0 ? obtained.samples : wanted.bufferFrames};
}

void SoundDevice::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SoundDevice::play() {
  if (device_) SDL_PauseAudioDevice(device_, 0);
}

void SoundDevice::pause() {
  if (device_) SDL_PauseAudioDevice(device_, 1);
}

void SoundDevice::lock() {
  if (device_) SDL_LockAudioDevice(device_);
}

void SoundDevice::unlock() {
  if (device_) SDL_UnlockAudioDevice(device_);
}

bool SoundDevice::queue(const std::int16_t* samples, std::size_t sampleCount) {
  if (!device_) return false;
  if (sampleCount == 0) return true;
  return SDL_QueueAudio(device_, samples,
                        static_cast<Uint32>(sampleCount * sizeof(std::int16_t))) == 0;
}

std::size_t SoundDevice::queuedFrames() const {
  if (!device_) return 0;
  // 4096 bytes queued on 2 channels are 4096 / (2 * 2) = 1024 frames.
  return SDL_GetQueuedAudioSize(device_) / (sizeof(std::int16_t) * channels_);
}

void SoundDevice::clearQueue() {
  if (device_) SDL_ClearQueuedAudio(device_);
}

}  // namespace media
