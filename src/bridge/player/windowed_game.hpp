#pragma once
// The game as the window drives it: the calls of GameSession the window makes,
// behind an interface so that the window's tests can drive it with a game of
// their own.

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/player/game_session.hpp"

namespace nirk::player {

class WindowedGame {
 public:
  virtual ~WindowedGame() = default;
  virtual void runRefresh(PadState pad) = 0;
  virtual Picture picture() const = 0;
  virtual void takeSound(std::vector<std::int16_t>& samples) = 0;
  virtual double refreshRate() const = 0;
  virtual bool noDelay() const = 0;
  virtual bool soundOn() const = 0;
  virtual bool controllersIgnored() const = 0;
  virtual std::string title() const = 0;
  virtual bool saveState(int slot) = 0;
  virtual bool loadState(int slot) = 0;
  virtual bool saveScreenshot() = 0;
  virtual void flushBattery() = 0;
  virtual std::vector<std::string> takeMessages() = 0;
  virtual int exitStatus() const = 0;
};

// Plays `game` in a window until the player ends it (Escape, closing the
// window, SIGINT, SIGTERM or SIGHUP); the battery save is flushed on every way
// out. Answers nirk's exit status.
int playGameInWindow(WindowedGame& game);

}  // namespace nirk::player
