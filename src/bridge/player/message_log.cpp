#include "bridge/player/message_log.hpp"

#include <cstdio>

namespace nirk::player {

void MessageLog::say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  // Bounded: a window that never takes them must not make this grow for ever.
  if (waiting_.size() >= 64) waiting_.erase(waiting_.begin());
  waiting_.push_back(line);
}

std::vector<std::string> MessageLog::take() {
  std::vector<std::string> lines;
  lines.swap(waiting_);
  return lines;
}

}  // namespace nirk::player
