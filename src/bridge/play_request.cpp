#include "bridge/play_request.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace nirk {
namespace {

std::optional<int> parseNumber(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Each reader takes the switch's value ("" for a switch without one) and
// answers the problem with it, or "" when there is none.
using Reader = std::string (*)(const std::string& value, PlayRequest& request);

// A number in [low, high] into `field`, or the line that names the bad value.
std::string readRange(const std::string& value, int low, int high, const char* name, int& field) {
  const std::optional<int> number = parseNumber(value);
  if (!number || *number < low || *number > high) {
    return "Valor inválido para " + std::string(name) + " (" + std::to_string(low) + " a " +
           std::to_string(high) + "): " + value;
  }
  field = *number;
  return "";
}

std::string readSound(const std::string& value, PlayRequest& request) {
  const std::optional<int> number = parseNumber(value);
  if (!number) return "Valor inválido para -sound: " + value;
  request.soundOff = *number == 0;
  return "";
}

std::string readStereo(const std::string& value, PlayRequest& request) {
  int mode = 1;
  std::string problem = readRange(value, 0, 2, "-stereo", mode);
  if (problem.empty()) {
    request.stereo = mode == 0   ? StereoMode::Mono
                     : mode == 2 ? StereoMode::Swapped
                                 : StereoMode::Stereo;
  }
  return problem;
}

std::string readVolume(const std::string& value, PlayRequest& request) {
  return readRange(value, 0, 15, "-volume", request.volume);
}
std::string readVideo(const std::string& value, PlayRequest& request) {
  return readRange(value, 1, 5, "-video", request.videoMode);
}
std::string readBackground(const std::string& value, PlayRequest& request) {
  request.background = value;
  return "";
}
std::string readRefreshRate(const std::string& value, PlayRequest& request) {
  return readRange(value, 1, 1000, "-ifreq", request.refreshRate);
}
std::string readVblankPeriod(const std::string& value, PlayRequest& request) {
  return readRange(value, 1, 1000000, "-vp", request.vblankPeriod);
}
std::string readRefreshPeriod(const std::string& value, PlayRequest& request) {
  return readRange(value, 0, 1000, "-up", request.refreshPeriod);
}
std::string readCheat(const std::string& value, PlayRequest& request) {
  request.cheats = request.cheats.empty() ? value : request.cheats + "+" + value;
  return "";
}

template <bool PlayRequest::*Field>
std::string setFlag(const std::string&, PlayRequest& request) {
  request.*Field = true;
  return "";
}

struct SwitchRule {
  std::string_view name;
  bool takesValue;
  Reader reader;
};

constexpr std::array<SwitchRule, 17> kSwitches = {{
    {"-sound", true, readSound},
    {"-stereo", true, readStereo},
    {"-volume", true, readVolume},
    {"-video", true, readVideo},
    {"-background", true, readBackground},
    {"-ifreq", true, readRefreshRate},
    {"-vp", true, readVblankPeriod},
    {"-up", true, readRefreshPeriod},
    {"-cheat", true, readCheat},
    {"-nodelay", false, setFlag<&PlayRequest::noDelay>},
    {"-nocrc", false, setFlag<&PlayRequest::noChecksum>},
    {"-csw", false, setFlag<&PlayRequest::backgroundCapture>},
    {"-2p", false, setFlag<&PlayRequest::twoPlayers>},
    {"-2pk", false, setFlag<&PlayRequest::twoPlayersJoystick>},
    {"-nojoy", false, setFlag<&PlayRequest::noJoystick>},
    {"-nosgb", false, setFlag<&PlayRequest::noSuperGameBoy>},
    {"-nocgb", false, setFlag<&PlayRequest::noColour>},
}};

const SwitchRule* ruleFor(std::string_view word) {
  const auto found = std::find_if(kSwitches.begin(), kSwitches.end(),
                                  [word](const SwitchRule& rule) { return rule.name == word; });
  return found == kSwitches.end() ? nullptr : &*found;
}

}  // namespace

PlayRequest readPlayRequest(const std::vector<std::string>& args) {
  PlayRequest request;
  std::size_t next = 0;
  if (!args.empty() && !ruleFor(args[0])) request.rom = args[next++];

  while (next < args.size()) {
    const std::string& word = args[next++];
    const SwitchRule* rule = ruleFor(word);
    if (!rule) {
      request.problems.push_back("Opção desconhecida: " + word);
      continue;
    }
    std::string value;
    if (rule->takesValue) {
      if (next >= args.size() || ruleFor(args[next])) {
        request.problems.push_back("Falta o valor de " + word);
        continue;
      }
      value = args[next++];
    }
    std::string problem = rule->reader(value, request);
    if (!problem.empty()) request.problems.push_back(std::move(problem));
  }
  return request;
}

std::vector<std::string> nirkSwitchNames() {
  std::vector<std::string> names;
  for (const SwitchRule& rule : kSwitches) names.emplace_back(rule.name);
  return names;
}

double gameSpeed(const PlayRequest& request) {
  return static_cast<double>(request.refreshRate) * request.vblankPeriod / kMachineClock;
}

}  // namespace nirk
