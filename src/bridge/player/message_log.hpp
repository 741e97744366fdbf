#pragma once
// The lines the player says: each goes to stdout at once (Vanto's screen and
// any log see it there) and waits for the window, which shows it for a while.

#include <string>
#include <vector>

namespace nirk::player {

class MessageLog {
 public:
  void say(const std::string& line);
  std::vector<std::string> take();

 private:
  std::vector<std::string> waiting_;
};

}  // namespace nirk::player
