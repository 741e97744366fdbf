/*
 * One function divides the desktop area, less the window frame, by the screen size; the other
 * walks configuration text once, line by line, through views into it rather than copies.
 */
#include "bridge/window_scale.hpp"

#include <algorithm>
#include <charconv>
#include <string>

namespace nirk {
namespace {

constexpr int kScreenWidth = 160;
constexpr int kScreenHeight = 144;

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

int scaleToFit(std::optional<DesktopArea> usable) {
  if (!usable || usable->width <= 0 || usable->height <= 0) return kScaleWhenUnknown;
  // Division rounds down, so a partial scale is dropped: 1366x728 gives 8 across and 4 down, hence
  // 4. An area too small for one screen still gets 1.
  const int across = (usable->width - kWindowFrame.width) / kScreenWidth;
  const int down = (usable->height - kWindowFrame.height) / kScreenHeight;
  return std::clamp(std::min(across, down), 1, kLargestScale);
}

bool configAsksForFullScreen(std::string_view configText) {
  // The port's own section wins over the lines before any section, as in mGBA.
  std::optional<bool> beforeSections;
  std::optional<bool> inPortSection;
  std::string_view section;
  // Kept apart from the name because a header "[]" leaves the name empty, yet ends the lines
  // before any section.
  bool anySection = false;
  while (!configText.empty()) {
    const std::size_t end = configText.find('\n');
    const std::string_view line = trimmed(configText.substr(0, end));
    configText.remove_prefix(end == std::string_view::npos ? configText.size() : end + 1);
    if (line.starts_with('[') && line.ends_with(']')) {
      section = trimmed(line.substr(1, line.size() - 2));
      anySection = true;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || trimmed(line.substr(0, equals)) != "fullscreen")
      continue;
    const std::string_view value = trimmed(line.substr(equals + 1));
    int number = 0;
    const auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Only a whole nonzero integer means on; "0", "true", "1x" and an empty value mean off, and
    // still replace an earlier setting from the same place.
    const bool on = error == std::errc() && last == value.data() + value.size() && number != 0;
    if (!anySection) {
      beforeSections = on;
    } else if (section == "ports.sdl") {
      inPortSection = on;
    }
  }
  return inPortSection.value_or(beforeSections.value_or(false));
}

}  // namespace nirk
