/*
 * Turns the argument list into a PlayRequest by way of one table of switches, which also feeds the
 * help text and the list of names. The parser looks each word up in that table, takes a value from
 * the next word where the rule wants one, and hands it to the rule's reader, which stores the
 * result in the request or answers with a line about what is wrong. Problems are gathered rather
 * than thrown, so one bad switch does not stop the rest from being read. The table is built once
 * and not changed afterwards; nothing else is kept between calls.
 */
#include "bridge/play_request.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/text/word_wrap.hpp"

namespace nirk {
namespace {

// The whole text has to be a decimal int: from_chars skips no spaces and takes no leading '+', and
// the check on `end` turns down leftovers, so "12x", "+5", "" and a number too big for int all
// give nothing.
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
  // Reached only for a good value, so a bad one leaves `field` with its default or with what an
  // earlier use of the switch set.
  field = *number;
  return "";
}

std::string readSound(const std::string& value, PlayRequest& request) {
  const std::optional<int> number = parseNumber(value);
  if (!number) return "Valor inválido para -sound: " + value;
  // There is no range here: 0 turns the sound off and another integer turns it on again, so
  // "-sound 0 -sound 1" ends with sound.
  request.soundOff = *number == 0;
  return "";
}

std::string readStereo(const std::string& value, PlayRequest& request) {
  // Read into a local first, because the request holds an enum and not the number; 1 passes the
  // check and falls through to Stereo below.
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
  // Starts at 1, so that 0 in the request can only mean that no mode was given.
  return readRange(value, 1, 5, "-video", request.videoMode);
}
std::string readBackground(const std::string& value, PlayRequest& request) {
  // Kept as typed, without looking for the file; a repeated switch replaces the name.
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
  // Unlike the other switches with a value, a repeat adds to what is there: "-cheat A -cheat B"
  // gives "A+B", the same as "-cheat A+B".
  request.cheats = request.cheats.empty() ? value : request.cheats + "+" + value;
  return "";
}

// The field is a template argument so that each flag gets a plain function of the Reader type,
// which the table can point to; the value is ignored.
template <bool PlayRequest::*Field>
std::string setFlag(const std::string&, PlayRequest& request) {
  request.*Field = true;
  return "";
}

// One line of `nirk --help`: what to type, and what it does.
struct HelpLine {
  std::string usage;  // "" for a line that goes on with the one before
  std::string text;
};

// Each of Nirk's switches, once: how it reads, how the help tells it, and
// whether this player has no effect for it. A switch without help lines is
// told with the one before it ("-nosgb, -nocgb").
struct SwitchRule {
  std::string_view name;
  // Says whether the next word is consumed, even when `reader` is null.
  bool takesValue = false;
  Reader reader = nullptr;  // nullptr for a switch without effect
  std::vector<HelpLine> help;
};

// Drops the fraction, so that the help shows 4194304 where std::to_string on a double would add
// ".000000".
std::string number(double value) {
  return std::to_string(static_cast<long long>(value));
}

// In the order the front-end writes them.
const std::vector<SwitchRule>& switches() {
  // Static, so the pointers ruleFor gives out stay good after it returns. The defaults shown in
  // the help come from a fresh PlayRequest, and so follow the header when it changes.
  static const std::vector<SwitchRule> rules = {
      {"-sound", true, readSound, {{"-sound 0", "sem som: nenhum dispositivo de som é aberto"}}},
      {"-stereo",
       true,
       readStereo,
       {{"-stereo 0", "mono: esquerda e direita misturadas nos dois lados"},
        {"-stereo 2", "esquerda e direita trocadas"}}},
      {"-volume",
       true,
       readVolume,
       {{"-volume N", "ganho N/10 (0 a 15; 10 é o normal), sem estourar"}}},
      {"-video",
       true,
       readVideo,
       {{"sem -video, -video 1", "a imagem de 160x144 no centro de um quadro 320x200"},
        {"-video 2, -video 3", "quadros de 360x144 e 180x144"},
        {"-video 4, -video 5", "um quadro de 256x200"}}},
      {"-background",
       true,
       readBackground,
       {{"-background ARQUIVO", "GIF ou PNG atrás do jogo, sem -video e com -video 4"}}},
      {"-ifreq",
       true,
       readRefreshRate,
       {{"-ifreq N", "quadros por segundo (" + number(PlayRequest{}.refreshRate) + ")"}}},
      {"-vp",
       true,
       readVblankPeriod,
       {{"-vp N", "ciclos por VBLANK (" + number(PlayRequest{}.vblankPeriod) +
                      "): velocidade ifreq×vp/" + number(kMachineClock)}}},
      {"-up", true, readRefreshPeriod, {{"-up N", "mostra a imagem a cada N quadros"}}},
      {"-cheat",
       true,
       readCheat,
       {{"-cheat CÓDIGOS", "Game Genie ABC-DEF ou ABC-DEF-GHI e GameShark 01VVAAAA,"},
        {"", "vários unidos por +"}}},
      {"-nodelay",
       false,
       setFlag<&PlayRequest::noDelay>,
       {{"-nodelay", "sem espera: o jogo corre o quanto a máquina deixa"}}},
      {"-nocrc",
       false,
       setFlag<&PlayRequest::noChecksum>,
       {{"-nocrc", "joga ROMs com a soma de verificação errada"}}},
      // Super Game Boy multiplayer and background-layer capture: neither
      // Debian core offers them.
      {"-csw", false, nullptr, {}},
      {"-2p", false, nullptr, {}},
      {"-2pk", false, nullptr, {}},
      {"-nojoy",
       false,
       setFlag<&PlayRequest::noJoystick>,
       {{"-nojoy", "ignora os controles de jogo"}}},
      {"-nosgb",
       false,
       setFlag<&PlayRequest::noSuperGameBoy>,
       {{"-nosgb, -nocgb", "não usa o Super Game Boy, o Game Boy Color"}}},
      {"-nocgb", false, setFlag<&PlayRequest::noColour>, {}},
  };
  return rules;
}

// Matches the whole word, case included, with no abbreviations; null means the word is not a
// switch.
const SwitchRule* ruleFor(std::string_view word) {
  const std::vector<SwitchRule>& rules = switches();
  const auto found = std::find_if(rules.begin(), rules.end(),
                                  [word](const SwitchRule& rule) { return rule.name == word; });
  return found == rules.end() ? nullptr : &*found;
}

std::string joined(const std::vector<std::string>& words, const char* between) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : between) + word;
  return text;
}

}  // namespace

PlayRequest readPlayRequest(const std::vector<std::string>& args) {
  PlayRequest request;
  std::size_t next = 0;
  // Only the first word can be the ROM, and anything that is not a known switch counts, even
  // "-foo". When a switch comes first, `rom` stays empty and a later file name is reported as
  // unknown.
  if (!args.empty() && !ruleFor(args[0])) request.rom = args[next++];

  while (next < args.size()) {
    const std::string& word = args[next++];
    const SwitchRule* rule = ruleFor(word);
    if (!rule) {
      // Only this word is skipped, since nothing tells whether it had a value: "-foo 3" gives two
      // problems, one for each word.
      request.problems.push_back("Opção desconhecida: " + word);
      continue;
    }
    std::string value;
    if (rule->takesValue) {
      // A known switch is not taken as a value and is left for the next turn: "-volume -nojoy"
      // reports the missing value and still sets noJoystick. "-volume -5" does take "-5", which
      // the range check then refuses.
      if (next >= args.size() || ruleFor(args[next])) {
        request.problems.push_back("Falta o valor de " + word);
        continue;
      }
      value = args[next++];
    }
    if (!rule->reader) {
      const std::string name(rule->name);
      // Repeats are dropped here, which keeps the list in the order of first use.
      if (std::find(request.withoutEffect.begin(), request.withoutEffect.end(), name) ==
          request.withoutEffect.end()) {
        request.withoutEffect.push_back(name);
      }
      continue;
    }
    std::string problem = rule->reader(value, request);
    if (!problem.empty()) request.problems.push_back(std::move(problem));
  }
  return request;
}

std::vector<std::string> nirkSwitchNames() {
  std::vector<std::string> names;
  for (const SwitchRule& rule : switches()) names.emplace_back(rule.name);
  return names;
}

std::string switchHelp() {
  constexpr std::size_t kUsageColumns = 22;
  std::string help;
  std::vector<std::string> withoutEffect;
  for (const SwitchRule& rule : switches()) {
    // Chosen by the missing reader and not by missing help lines: "-nocgb" has no lines either,
    // but it works and is told with "-nosgb".
    if (!rule.reader) withoutEffect.emplace_back(rule.name);
    for (const HelpLine& line : rule.help) {
      help += vanto::columnLine(line.usage, line.text, kUsageColumns);
    }
  }
  help += vanto::columnLine(joined(withoutEffect, ", "),
                            "sem efeito neste motor (o núcleo não os oferece)", kUsageColumns);
  return help;
}

double gameSpeed(const PlayRequest& request) {
  // With the defaults, 60 x 69905 = 4194300, over 4194304 gives about 0.999999, just under full
  // speed; -ifreq 120 alone doubles it.
  return static_cast<double>(request.refreshRate) * request.vblankPeriod / kMachineClock;
}

}  // namespace nirk
