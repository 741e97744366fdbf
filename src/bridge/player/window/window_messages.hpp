#pragma once
// The engine's messages as the player sees them: each line shows for three
// seconds in the bottom left corner of the game window, the newest lowest. A
// standing line (the pause's) shows below them for as long as it stands.
//
// Pure: the caller reads the clock, in seconds.

#include <deque>
#include <string>
#include <vector>

namespace nirk::player {

class WindowMessages {
 public:
  static constexpr double kShownSeconds = 3.0;
  // More lines at once push the oldest out.
  static constexpr std::size_t kMostLines = 4;

  void add(const std::string& line, double now);
  // The line that shows, lowest, until it is let go of; none by default.
  void stand(const std::string& line) { standing_ = line; }
  void letGoOfStanding() { standing_.clear(); }
  // Lets lines whose time is up go; answers whether the lines shown changed.
  bool expire(double now);
  // The lines to show, oldest first, then the standing one.
  std::vector<std::string> lines() const;
  // When the next line's time is up; 0 with none shown.
  double nextExpiry() const;
  // No line that expires is shown (a standing one may be).
  bool empty() const { return shown_.empty(); }

 private:
  struct Shown {
    std::string line;
    double until;
  };
  std::deque<Shown> shown_;
  std::string standing_;
};

}  // namespace nirk::player
