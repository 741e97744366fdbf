#pragma once
// The pointer functions served from the window: positions in raster pixels
// whatever the window's size, buttons as they are at the moment of the poll, and
// no quick click lost between two polls. The mouse and any game controller drive
// it side by side: a controller's stick and d-pad move the system pointer, A and
// B are its left and right buttons.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "platform/pointer_driver.hpp"
#include "platform/sdl/pointer_button_rule.hpp"
#include "platform/sdl/pointer_glide.hpp"
#include "platform/sdl/sdl_gamepads.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace vanto {

class SdlPointer : public PointerDriver {
 public:
  // `pump` brings the window's events up to date and answers whether any came;
  // `settle(quiet)` shows the raster when it is due and, when the poll found
  // nothing new (quiet), first waits briefly (at most a millisecond) for an event.
  SdlPointer(SdlWindow& window, std::function<bool()> pump, std::function<void(bool)> settle);

  int reset() override;
  void show() override;
  void hide() override;
  PointerReading read() override;
  void setPosition(int x, int y) override;

  // A button went down (SDL's button number) at `atMs` (SDL's event timestamp, in
  // milliseconds): it counts as held at the next poll even when it is up again by
  // then. A press made while no screen listened to the pointer (the title scene,
  // a listing) counts for nothing (PointerButtonRule).
  void buttonPressed(int sdlButton, std::uint32_t atMs);
  // A controller came or went (SDL_CONTROLLERDEVICEADDED, ...REMOVED).
  void gamepadDevice(const SDL_Event& event) { gamepads_.handleDevice(event); }
  // A controller's button went down (SDL's controller button) at `atMs`: A and B
  // are pressed as the left and right buttons; Start answers a wait for a key or
  // a click (hasPress), and is no button of the pointer.
  void gamepadPressed(int button, std::uint32_t atMs);
  // The mouse moved to window point (x, y): from there on it is where the pointer
  // is, unless the move is one of the controller's own.
  void mouseMoved(int windowX, int windowY);
  // Forgets presses no poll has seen yet (a click that answered a wait): they
  // count for nothing, neither as a click nor as a hold.
  void forgetPresses() {
    buttons_.forgetPresses();
    startPressed_ = false;
  }
  // Another program's window had the pointer and has given it back. The buttons
  // are taken from the display server, and SDL is told of the releases it missed
  // meanwhile, for it ignores a press of a button it takes as held; every button
  // still down was pressed before or during the other program's run and counts
  // for nothing until let go.
  void handedBack();
  // Whether a controller is open: SDL reads controllers only when it is asked.
  bool controllersOpen() const { return gamepads_.any(); }
  // Whether a button (or a controller's Start) went down since the last poll.
  bool hasPress() const { return buttons_.hasPress() || startPressed_; }

 private:
  PointerReading current() const;
  // The buttons held now, the mouse's and the controllers' A and B, in reading bits.
  int heldNow() const;
  // Where SDL still takes a held-over button as held that the display server has
  // up, it is told of the release.
  void sendMissedReleases();
  // Moves the pointer as the controllers push it since the last poll; answers
  // whether it moved.
  bool glide();

  SdlWindow& window_;
  std::function<bool()> pump_;
  std::function<void(bool)> settle_;
  PointerButtonRule buttons_;
  bool startPressed_ = false;
  SdlGamepads gamepads_;
  PointerGlide glide_;
  double lastGlideWallSeconds_ = -1;
  // Where the controllers put the pointer, in raster pixels, until the mouse moves
  // it; and the latest places they warped the system pointer to, whose motion
  // events are not the mouse's.
  std::optional<std::pair<int, int>> padAt_;
  std::deque<std::pair<int, int>> warps_;
  PointerReading last_;
};

}  // namespace vanto
