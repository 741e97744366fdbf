#include <cstring>
#include <vector>

#include "bridge/player/atomic_file.hpp"
#include "bridge/player/picture_files.hpp"
#include "bridge/player/play_modes.hpp"

namespace nirk::player {
namespace {

void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A canonical 44-byte header and the samples: 16-bit PCM, little-endian.
std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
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
  for (std::int16_t sample : samples) putLittle(out, static_cast<std::uint16_t>(sample), 2);
  return out;
}

}  // namespace

int playHeadless(GameSession& game, const HeadlessRun& run) {
  std::vector<std::int16_t> sound;
  Image shown;
  for (long i = 0; i < run.refreshes; ++i) {
    game.runRefresh(0);
    if (!run.wavFile.empty()) game.takeSound(sound);
    const Picture picture = game.picture();
    if (picture.fresh && !run.pngFile.empty()) {
      shown.width = picture.width;
      shown.height = picture.height;
      shown.pixels.assign(picture.pixels, picture.pixels + static_cast<std::size_t>(picture.width) *
                                                               picture.height);
    }
    game.takeMessages();  // already on stdout; no window shows them
  }
  if (run.refreshes == 0) {
    const Picture picture = game.picture();
    shown.width = picture.width;
    shown.height = picture.height;
    shown.pixels.assign(picture.pixels,
                        picture.pixels + static_cast<std::size_t>(picture.width) * picture.height);
  }
  game.flushBattery();
  int status = game.exitStatus();
  std::string error;
  if (!run.wavFile.empty() && !replaceFile(run.wavFile, wavBytes(sound), error)) {
    std::printf("Não foi possível gravar %s: %s\n", run.wavFile.c_str(), error.c_str());
    status = 1;
  }
  if (!run.pngFile.empty() && !writePng(run.pngFile, shown, error)) {
    std::printf("Não foi possível gravar %s: %s\n", run.pngFile.c_str(), error.c_str());
    status = 1;
  }
  return status;
}

}  // namespace nirk::player
