#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

constexpr int kWantedRate = 44100;
constexpr int kBufferSamples = 512;
constexpr std::int16_t kAmplitude = 6000;
// How far behind the console clock the sound runs: enough for the device to have
// asked for no sample of a tone before the tone is queued.
constexpr double kLeadSeconds = 0.05;
// Beyond this the timeline has drifted from the console clock; it starts afresh.
constexpr double kMaxAheadSeconds = 0.5;
// Rounding of the console clock may put a following tone a sample or two off the
// end of the one before; it joins it all the same.
constexpr std::int64_t kJoinSamples = 2;

}  // namespace

SdlTonePlayer::SdlTonePlayer() {
  open();
}

SdlTonePlayer::~SdlTonePlayer() {
  close();
}

void SdlTonePlayer::open() {
  if (device_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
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
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  rate_ = obtained.freq > 0 ? obtained.freq : kWantedRate;
  tones_.clear();
  position_ = 0;
  phase_ = 0;
  sounding_ = false;
  lastEnd_ = 0;
  anchored_ = false;
  SDL_PauseAudioDevice(device_, 0);
}

void SdlTonePlayer::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  // Letting go of the whole subsystem frees the sound card for another program.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlTonePlayer::play(double at, double freqHz, double seconds) {
  if (!device_ || !(seconds > 0)) return;
  std::int64_t length = std::llround(seconds * rate_);
  if (length <= 0) return;
  SDL_LockAudioDevice(device_);
  std::int64_t start = 0;
  bool placed = false;
  if (anchored_) {
    start = anchorSample_ + std::llround((at - anchorTime_) * rate_);
    bool joins = std::llabs(start - lastEnd_) <= kJoinSamples && lastEnd_ >= position_;
    if (joins) start = lastEnd_;
    bool late = start < position_;
    bool drifted = !joins && start > position_ + std::llround(kMaxAheadSeconds * rate_);
    placed = !late && !drifted;
  }
  if (!placed) {
    anchored_ = true;
    anchorSample_ =
        std::max<std::int64_t>(position_ + std::llround(kLeadSeconds * rate_), lastEnd_);
    anchorTime_ = at;
    start = anchorSample_;
  }
  tones_.push_back(Tone{start, length, freqHz});
  lastEnd_ = start + length;
  SDL_UnlockAudioDevice(device_);
}

void SdlTonePlayer::fillCallback(void* self, std::uint8_t* stream, int bytes) {
  static_cast<SdlTonePlayer*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                          bytes / static_cast<int>(sizeof(std::int16_t)));
}

void SdlTonePlayer::fill(std::int16_t* out, int count) {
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
