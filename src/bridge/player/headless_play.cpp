#include "bridge/player/headless_play.hpp"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "bridge/player/picture_files.hpp"
#include "bridge/player/video_frame.hpp"
#include "platform/files/file_replacement.hpp"
#include "platform/files/system_reason.hpp"
#include "platform/media/stop_signals.hpp"

namespace nirk::player {
namespace {

void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A canonical 44-byte header for `dataBytes` of 16-bit PCM.
std::vector<std::uint8_t> wavHeader(std::uint32_t dataBytes) {
  std::vector<std::uint8_t> out;
  out.reserve(44);
  const auto tag = [&out](const char* text) { out.insert(out.end(), text, text + 4); };
  tag("RIFF");
  putLittle(out, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  putLittle(out, 16, 4);
  putLittle(out, 1, 2);  // PCM
  putLittle(out, kSoundChannels, 2);
  putLittle(out, kSoundRate, 4);
  putLittle(out, kSoundRate * kSoundChannels * 2, 4);
  putLittle(out, kSoundChannels * 2, 2);
  putLittle(out, 16, 2);
  tag("data");
  putLittle(out, dataBytes, 4);
  return out;
}

// The WAV written as the sound comes, so that a long run holds none of it in
// memory: as the new version of the file, which replaces the old one whole
// when it is complete.
class WavStream {
 public:
  // Throws vanto::FileFailure when the file cannot be replaced.
  explicit WavStream(const std::string& path) : file_(path) { file_.write(wavHeader(0)); }

  void append(const std::vector<std::int16_t>& samples) {
    // Little-endian whatever the machine, a byte at a time by index: a loop
    // without calls, which a minute of sound runs through 5.76 million times.
    bytes_.resize(2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const auto sample = static_cast<std::uint16_t>(samples[i]);
      bytes_[2 * i] = static_cast<std::uint8_t>(sample & 0xFF);
      bytes_[2 * i + 1] = static_cast<std::uint8_t>(sample >> 8);
    }
    file_.write(bytes_);
    dataBytes_ += bytes_.size();
  }

  // Puts the file in place; false, and why in `error`, when it cannot.
  // Drops the sound written so far: the file stays as it was.
  void abandon() { file_.abandon(); }

  bool finish(std::string& error) {
    if (dataBytes_ > 0xFFFFFFFFu - 36) {
      // A WAV's sizes are 32-bit: longer sound cannot be told in its header.
      file_.abandon();
      error = vanto::systemReason(EFBIG);
      return false;
    }
    file_.writeAt(0, wavHeader(static_cast<std::uint32_t>(dataBytes_)));
    try {
      file_.commit();
    } catch (const vanto::FileFailure& failure) {
      error = failure.reason;
      return false;
    }
    return true;
  }

 private:
  vanto::FileReplacement file_;
  std::size_t dataBytes_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

int playHeadless(GameSession& game, const HeadlessRun& run) {
  // A run without a window has no key to go back in time with: it keeps no
  // state of its refreshes, which would cost more than the game itself.
  game.keepRewind(false);
  std::optional<WavStream> wav;
  int status = 0;
  if (!run.wavFile.empty()) {
    try {
      wav.emplace(run.wavFile);
    } catch (const vanto::FileFailure& failure) {
      std::printf("Não foi possível gravar %s: %s\n", run.wavFile.c_str(), failure.reason.c_str());
      status = 1;
    }
  }
  std::vector<std::int16_t> sound;
  // The run's clock is the game's own: the same run writes the same saves
  // however fast the machine is.
  // A stop signal ends the run as it ends the window: at the next refresh, with
  // the battery saved, and the files of an unfinished run left as they were.
  bool stopped = false;
  for (long i = 0; i < run.refreshes; ++i) {
    if (media::stop_signals::stopRequested()) {
      stopped = true;
      break;
    }
    game.runRefresh(0, static_cast<double>(i) / game.refreshRate());
    sound.clear();
    game.takeSound(sound);
    if (wav) wav->append(sound);
    game.takeMessages();  // already on stdout; no window shows them
  }
  game.flushBattery();
  if (status == 0) status = game.exitStatus();
  if (stopped) {
    for (const std::string& file : {run.wavFile, run.pngFile}) {
      if (file.empty()) continue;
      std::printf("O jogo foi interrompido antes do fim: %s não foi gravado\n", file.c_str());
      status = 1;
    }
    if (wav) wav->abandon();
    return status;
  }
  std::string error;
  if (wav && !wav->finish(error)) {
    std::printf("Não foi possível gravar %s: %s\n", run.wavFile.c_str(), error.c_str());
    status = 1;
  }
  // What the window would show last: the frame before any refresh, then the
  // last fresh picture, which the session holds.
  if (!run.pngFile.empty() && !writePng(run.pngFile, composeFrame(game.layers()), error)) {
    std::printf("Não foi possível gravar %s: %s\n", run.pngFile.c_str(), error.c_str());
    status = 1;
  }
  return status;
}

}  // namespace nirk::player
