/*
 * Keeps timed lines in order of arrival and one untimed line after them; it acts only when called,
 * dropping lines as the caller passes in the time.
 */
#include "bridge/player/window/window_messages.hpp"

#include <algorithm>

namespace nirk::player {

void WindowMessages::add(const std::string& line, double now) {
  shown_.push_back({line, now + kShownSeconds});
  while (shown_.size() > kMostLines) shown_.pop_front();
}

bool WindowMessages::expire(double now) {
  const std::size_t before = shown_.size();
  std::erase_if(shown_, [now](const Shown& shown) { return shown.until <= now; });
  return shown_.size() != before;
}

std::vector<std::string> WindowMessages::lines() const {
  std::vector<std::string> lines;
  for (const Shown& shown : shown_) lines.push_back(shown.line);
  if (!standing_.empty()) lines.push_back(standing_);
  return lines;
}

double WindowMessages::nextExpiry() const {
  double next = 0;
  // Zero stands for "none yet", so the first time is taken as it is: 5.0 then 4.0 gives 4.0.
  for (const Shown& shown : shown_) next = next == 0 ? shown.until : std::min(next, shown.until);
  return next;
}

}  // namespace nirk::player
