#include "bridge/switch_mapping.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace nirk {
namespace {

// Switches that take the next argument as their value.
constexpr std::array<std::string_view, 9> kValueSwitches = {
    "-sound", "-stereo", "-volume", "-video", "-background", "-ifreq", "-vp", "-up", "-cheat"};
// Switches that stand alone.
constexpr std::array<std::string_view, 8> kFlagSwitches = {
    "-nodelay", "-nocrc", "-csw", "-2p", "-2pk", "-nojoy", "-nosgb", "-nocgb"};

bool contains(const auto& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

bool isSwitch(std::string_view word) {
  return contains(kValueSwitches, word) || contains(kFlagSwitches, word);
}

std::optional<int> parseNumber(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

int mgbaVolumeFor(int nirkVolume) {
  const int clamped = std::clamp(nirkVolume, 0, 15);
  return (clamped * 256 + 5) / 10;
}

int mgbaScaleFor(int videoMode) {
  // Nirk's modes name the size of its own picture; the Game Boy's screen is
  // 160x144, so each mode gets the whole scale nearest to that size.
  switch (videoMode) {
    case 1:  // 320x200, no background picture
      return 2;
    case 2:  // 360x144
      return 2;
    case 3:  // 180x144
      return 1;
    case 4:  // 256x200 with a background picture (mGBA shows none)
    case 5:  // 256x200, no background picture
      return 2;
    default:
      return 0;
  }
}

MgbaPlan planMgbaRun(const std::vector<std::string>& args) {
  MgbaPlan plan;
  std::size_t next = 0;
  if (!args.empty() && !isSwitch(args[0])) plan.rom = args[next++];

  bool muted = false;
  std::optional<int> volume;
  int scale = 0;
  bool noColour = false;
  bool noSuperGameBoy = false;

  while (next < args.size()) {
    const std::string word = args[next++];
    if (contains(kFlagSwitches, word)) {
      if (word == "-nocgb") {
        noColour = true;
      } else if (word == "-nosgb") {
        noSuperGameBoy = true;
      } else {
        plan.unsupported.push_back(word);
      }
      continue;
    }
    if (!contains(kValueSwitches, word)) {
      plan.problems.push_back("Opção desconhecida: " + word);
      continue;
    }
    if (next >= args.size() || isSwitch(args[next])) {
      plan.problems.push_back("Falta o valor de " + word);
      continue;
    }
    const std::string value = args[next++];
    const std::optional<int> number = parseNumber(value);
    if (word == "-sound") {
      if (number == 0) {
        muted = true;
      } else if (!number) {
        plan.problems.push_back("Valor inválido para -sound: " + value);
      }
    } else if (word == "-volume") {
      if (number && *number >= 0 && *number <= 15) {
        volume = *number;
      } else {
        plan.problems.push_back("Valor inválido para -volume (0 a 15): " + value);
      }
    } else if (word == "-video") {
      if (number && mgbaScaleFor(*number) > 0) {
        scale = mgbaScaleFor(*number);
      } else {
        plan.problems.push_back("Valor inválido para -video (1 a 5): " + value);
      }
    } else if (word == "-cheat") {
      plan.cheatCode = value;
    } else {
      plan.unsupported.push_back(word + " " + value);
    }
  }

  if (muted) plan.options.insert(plan.options.end(), {"-C", "mute=1"});
  if (volume)
    plan.options.insert(plan.options.end(),
                        {"-C", "volume=" + std::to_string(mgbaVolumeFor(*volume))});
  if (scale > 0) plan.options.push_back("-" + std::to_string(scale));
  // mGBA picks the model per kind of game; forcing the plain Game Boy for the
  // kinds Nirk was told not to use leaves every other game as it was.
  if (noColour) plan.options.insert(plan.options.end(), {"-C", "cgb.model=DMG"});
  if (noSuperGameBoy) plan.options.insert(plan.options.end(), {"-C", "sgb.model=DMG"});
  return plan;
}

}  // namespace nirk
