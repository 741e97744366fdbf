/*
 * Moves a core's palette and LCD ghosting on by one step, through the options the core itself
 * declares. Both functions walk a table of option keys and pass over those for which the core has
 * no values, so the caller need not know which core is loaded. Nothing is remembered here: the
 * present setting is read back from the core at each call.
 */
#include "bridge/player/core_looks.hpp"

#include <algorithm>
#include <vector>

namespace nirk::player {
namespace {

// A core's palette option, and the switch some cores also need before their
// own palettes count (Gambatte colours a plain game only when told to).
struct PaletteOption {
  const char* key;
  const char* colouring = nullptr;  // the switch's key
  const char* colouringOn = nullptr;
  const char* colouringOff = nullptr;
};
constexpr PaletteOption kPalettes[] = {
    {"mgba_gb_colors"},
    {"gambatte_gb_internal_palette", "gambatte_gb_colorization", "internal", "disabled"},
};

struct GhostingOption {
  const char* key;
  const char* on;
  const char* off;
};
constexpr GhostingOption kGhosting[] = {
    {"mgba_interframe_blending", "lcd_ghosting", "OFF"},
    {"gambatte_mix_frames", "lcd_ghosting", "disabled"},
};

std::string said(const std::string& what, const GameCore& core) {
  return what + " (" + core.name() + ")";
}

}  // namespace

std::string nextPalette(GameCore& core) {
  for (const PaletteOption& option : kPalettes) {
    const std::vector<std::string> values = core.optionValues(option.key);
    if (values.empty()) continue;
    if (option.colouring) {
      // Uncoloured comes before the first palette and after the last.
      const bool colouring = core.option(option.colouring) == option.colouringOn;
      // With values A and B the steps run grey, A, B, grey: switching on restarts at the first
      // palette, whatever the palette key still holds from before.
      if (!colouring) {
        core.setOption(option.colouring, option.colouringOn);
        core.setOption(option.key, values.front());
        return said("Paleta: " + values.front(), core);
      }
      if (core.option(option.key) == values.back()) {
        core.setOption(option.colouring, option.colouringOff);
        return said("Paleta: tons de cinza", core);
      }
    }
    // A value not in the list starts again at the first, as does the last value of a core without
    // a switch.
    const auto now = std::find(values.begin(), values.end(), core.option(option.key));
    const std::string& next =
        now == values.end() || now + 1 == values.end() ? values.front() : *(now + 1);
    core.setOption(option.key, next);
    return said("Paleta: " + next, core);
  }
  return "O núcleo " + core.name() + " não tem paletas do Game Boy";
}

std::string toggleGhosting(GameCore& core) {
  for (const GhostingOption& option : kGhosting) {
    if (core.optionValues(option.key).empty()) continue;
    const bool on = core.option(option.key) == option.on;
    // setOption refuses a value the core does not list; the search then goes on to the next key.
    if (!core.setOption(option.key, on ? option.off : option.on)) continue;
    return said(on ? "Fantasma da tela LCD desligado" : "Fantasma da tela LCD ligado", core);
  }
  return "O núcleo " + core.name() + " não tem o fantasma da tela LCD";
}

}  // namespace nirk::player
