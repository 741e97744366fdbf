#pragma once
// Tones through the sound card: a square wave, each tone exactly its number of
// samples long. Tones are laid on a sample timeline that follows the console
// clock, a little behind it, so tones that follow each other on that clock join
// without a gap and the silences between tones keep their length.
// Without a sound device everything here is silent and nothing fails.

#include <cstdint>
#include <deque>

namespace vanto {

class SdlTonePlayer {
 public:
  SdlTonePlayer();
  ~SdlTonePlayer();
  SdlTonePlayer(const SdlTonePlayer&) = delete;
  SdlTonePlayer& operator=(const SdlTonePlayer&) = delete;

  // Takes the sound device (silent when there is none) / lets go of it.
  void open();
  void close();

  // A tone of freqHz for `seconds` that starts at console time `at`. A frequency
  // the device cannot play is a silence of the same length.
  void play(double at, double freqHz, double seconds);

 private:
  struct Tone {
    std::int64_t start;
    std::int64_t length;
    double freqHz;
  };

  static void fillCallback(void* self, std::uint8_t* stream, int bytes);
  void fill(std::int16_t* out, int count);

  std::uint32_t device_ = 0;
  int rate_ = 44100;
  // Touched by the audio thread: only with the device locked.
  std::deque<Tone> tones_;
  std::int64_t position_ = 0;  // the next sample the device asks for
  double phase_ = 0;           // within the current square wave period, 0..1
  bool sounding_ = false;
  std::int64_t lastEnd_ = 0;
  bool anchored_ = false;
  std::int64_t anchorSample_ = 0;
  double anchorTime_ = 0;
};

}  // namespace vanto
