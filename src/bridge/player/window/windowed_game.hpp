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

// The session as the window drives it: each call handed on. A probe that
// watches what passes derives from it.
class SessionInWindow : public WindowedGame {
 public:
  explicit SessionInWindow(GameSession& game) : game_(game) {}
  void runRefresh(PadState pad) override { game_.runRefresh(pad); }
  Picture picture() const override { return game_.picture(); }
  void takeSound(std::vector<std::int16_t>& samples) override { game_.takeSound(samples); }
  double refreshRate() const override { return game_.refreshRate(); }
  bool noDelay() const override { return game_.noDelay(); }
  bool soundOn() const override { return game_.soundOn(); }
  bool controllersIgnored() const override { return game_.controllersIgnored(); }
  std::string title() const override { return game_.title(); }
  bool saveState(int slot) override { return game_.saveState(slot); }
  bool loadState(int slot) override { return game_.loadState(slot); }
  bool saveScreenshot() override { return game_.saveScreenshot(); }
  void flushBattery() override { game_.flushBattery(); }
  std::vector<std::string> takeMessages() override { return game_.takeMessages(); }
  int exitStatus() const override { return game_.exitStatus(); }

 private:
  GameSession& game_;
};

// Plays `game` in a window until the player ends it (Escape, closing the
// window, SIGINT, SIGTERM or SIGHUP); the battery save is flushed on every way
// out. Answers nirk's exit status.
int playGameInWindow(WindowedGame& game);

// The session itself in a window, with sound, keys and controllers.
int playInWindow(GameSession& game);

}  // namespace nirk::player
