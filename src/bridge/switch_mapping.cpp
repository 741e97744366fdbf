#include "bridge/switch_mapping.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace nirk {
namespace {

// What the switches asked for, gathered first so that mGBA's options come out
// in one fixed order whatever the order of the switches.
struct Wanted {
  bool muted = false;
  std::optional<int> volume;
  int scale = 0;
  bool noColour = false;
  bool noSuperGameBoy = false;
};

std::optional<int> parseNumber(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Each mapping takes the switch's value ("" for a switch without one) and
// answers the problem with it, or "" when there is none.
using Mapping = std::string (*)(const std::string& value, Wanted& wanted, MgbaPlan& plan);

std::string mapSound(const std::string& value, Wanted& wanted, MgbaPlan&) {
  const std::optional<int> number = parseNumber(value);
  if (!number) return "Valor inválido para -sound: " + value;
  if (*number == 0) wanted.muted = true;
  return "";
}

std::string mapVolume(const std::string& value, Wanted& wanted, MgbaPlan&) {
  const std::optional<int> number = parseNumber(value);
  if (!number || *number < 0 || *number > 15) {
    return "Valor inválido para -volume (0 a 15): " + value;
  }
  wanted.volume = *number;
  return "";
}

std::string mapVideo(const std::string& value, Wanted& wanted, MgbaPlan&) {
  const std::optional<int> number = parseNumber(value);
  if (!number || mgbaScaleFor(*number) == 0) return "Valor inválido para -video (1 a 5): " + value;
  wanted.scale = mgbaScaleFor(*number);
  return "";
}

std::string mapCheat(const std::string& value, Wanted&, MgbaPlan& plan) {
  plan.cheatCode = value;
  return "";
}

std::string mapNoColour(const std::string&, Wanted& wanted, MgbaPlan&) {
  wanted.noColour = true;
  return "";
}

std::string mapNoSuperGameBoy(const std::string&, Wanted& wanted, MgbaPlan&) {
  wanted.noSuperGameBoy = true;
  return "";
}

struct SwitchRule {
  std::string_view name;
  bool takesValue;
  Mapping mapping;  // nullptr: mGBA has no equivalent
  // The rule's rows in the usage's mapping table, "Nirk\tmGBA" each.
  std::string_view help;
};

// Nirk's switches, in the order the front-end writes them.
constexpr std::array<SwitchRule, 17> kSwitches = {{
    {"-sound", true, mapSound, "-sound 0\t-C mute=1"},
    {"-stereo", true, nullptr, ""},
    {"-volume", true, mapVolume,
     "-volume N (0 a 15)\t-C volume=N×256/10: 10 é o volume padrão do mGBA"},
    {"-video", true, mapVideo,
     "-video 1, 2, 4 ou 5\tescala -2\n"
     "-video 3\tescala -1\n"
     "sem -video\ta maior escala que cabe na tela, até -6 (-3 se não se sabe)"},
    {"-background", true, nullptr, ""},
    {"-ifreq", true, nullptr, ""},
    {"-vp", true, nullptr, ""},
    {"-up", true, nullptr, ""},
    {"-cheat", true, mapCheat,
     "-cheat CÓDIGO\to código Game Genie num arquivo temporário, -c ARQUIVO"},
    {"-nodelay", false, nullptr, ""},
    {"-nocrc", false, nullptr, ""},
    {"-csw", false, nullptr, ""},
    {"-2p", false, nullptr, ""},
    {"-2pk", false, nullptr, ""},
    {"-nojoy", false, nullptr, ""},
    {"-nosgb", false, mapNoSuperGameBoy, "-nosgb\t-C sgb.model=DMG"},
    {"-nocgb", false, mapNoColour, "-nocgb\t-C cgb.model=DMG"},
}};

const SwitchRule* ruleFor(std::string_view word) {
  const auto found = std::find_if(kSwitches.begin(), kSwitches.end(),
                                  [word](const SwitchRule& rule) { return rule.name == word; });
  return found == kSwitches.end() ? nullptr : &*found;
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

MgbaPlan planMgbaRun(const std::vector<std::string>& args, int scaleWithoutVideo) {
  MgbaPlan plan;
  std::size_t next = 0;
  if (!args.empty() && !ruleFor(args[0])) plan.rom = args[next++];

  Wanted wanted;
  while (next < args.size()) {
    const std::string& word = args[next++];
    const SwitchRule* rule = ruleFor(word);
    if (!rule) {
      plan.problems.push_back("Opção desconhecida: " + word);
      continue;
    }
    std::string value;
    if (rule->takesValue) {
      if (next >= args.size() || ruleFor(args[next])) {
        plan.problems.push_back("Falta o valor de " + word);
        continue;
      }
      value = args[next++];
    }
    if (!rule->mapping) {
      plan.unsupported.push_back(rule->takesValue ? word + " " + value : word);
      continue;
    }
    std::string problem = rule->mapping(value, wanted, plan);
    if (!problem.empty()) plan.problems.push_back(std::move(problem));
  }

  plan.scaleFromVideo = wanted.scale;
  if (wanted.scale == 0) wanted.scale = scaleWithoutVideo;
  if (wanted.muted) plan.options.insert(plan.options.end(), {"-C", "mute=1"});
  if (wanted.volume) {
    plan.options.insert(plan.options.end(),
                        {"-C", "volume=" + std::to_string(mgbaVolumeFor(*wanted.volume))});
  }
  if (wanted.scale > 0) plan.options.push_back("-" + std::to_string(wanted.scale));
  // mGBA picks the model per kind of game; forcing the plain Game Boy for the
  // kinds Nirk was told not to use leaves every other game as it was.
  if (wanted.noColour) plan.options.insert(plan.options.end(), {"-C", "cgb.model=DMG"});
  if (wanted.noSuperGameBoy) plan.options.insert(plan.options.end(), {"-C", "sgb.model=DMG"});
  return plan;
}

std::vector<MappingRow> mappingRows() {
  std::vector<MappingRow> rows;
  for (const SwitchRule& rule : kSwitches) {
    std::string_view help = rule.help;
    while (!help.empty()) {
      const std::string_view row = help.substr(0, help.find('\n'));
      const std::size_t tab = row.find('\t');
      rows.push_back({std::string(row.substr(0, tab)), std::string(row.substr(tab + 1))});
      help.remove_prefix(std::min(help.size(), row.size() + 1));
    }
  }
  return rows;
}

std::vector<std::string> switchesWithoutEquivalent() {
  std::vector<std::string> names;
  for (const SwitchRule& rule : kSwitches) {
    if (!rule.mapping) names.emplace_back(rule.name);
  }
  return names;
}

}  // namespace nirk
