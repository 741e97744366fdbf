#pragma once
// The sound card's lifecycle: the audio subsystem, taken and let go of whole so
// that another program can have the card, and one output device of 16-bit
// samples on it, fed by a callback on the device's own thread or by a queue.
// Without a sound card nothing here fails: there is simply no device, and
// what the sound libraries say of it while they are tried is held back.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace media {

class SoundSystem {
 public:
  SoundSystem() = default;
  ~SoundSystem() { close(); }
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Takes the audio subsystem (once; later calls do nothing); answers whether
  // it is up.
  bool open();
  // Lets go of it, and so of every device on it.
  void close();
  bool isOpen() const { return open_; }

 private:
  bool open_ = false;
};

struct SoundFormat {
  int rate = 0;          // frames a second
  int channels = 0;      // interleaved in each frame
  int bufferFrames = 0;  // frames the device asks for at a time
};

class SoundDevice {
 public:
  // What a program says, once, where no device can be had: it then goes on
  // without sound.
  static constexpr const char* kNoDeviceLine = "Sem som: nenhum dispositivo de som pôde ser aberto";

  // Fills `bytes` of the device's buffer; runs on the device's thread with the
  // device locked.
  using Fill = void (*)(void* user, std::uint8_t* stream, int bytes);
  // What the device may change of the format asked for; SDL converts the rest.
  enum class Takes { ExactFormat, OtherRateAndBuffer };

  SoundDevice() = default;
  ~SoundDevice() { close(); }
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // Opens the default output, paused, fed by `fill` (or, with none, by
  // queue()); answers the format it took, nothing when no device can be had
  // (the audio subsystem must be open).
  std::optional<SoundFormat> open(SoundFormat wanted, Takes takes, Fill fill = nullptr,
                                  void* user = nullptr);
  void close();
  bool isOpen() const { return device_ != 0; }

  // Starts the device playing / stops it where it is.
  void play();
  void pause();
  // Held while touching what the callback reads.
  void lock();
  void unlock();

  // A queue-fed device: appends the frames (interleaved samples) to what it
  // plays; answers false when the device refused them.
  bool queue(const std::int16_t* samples, std::size_t sampleCount);
  // Frames queued and not yet played.
  std::size_t queuedFrames() const;
  // Drops what is queued.
  void clearQueue();

 private:
  std::uint32_t device_ = 0;
  int channels_ = 1;
};

}  // namespace media
