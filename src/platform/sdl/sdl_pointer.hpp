#pragma once
// The pointer functions served from the window: positions in raster pixels
// whatever the window's size, buttons as they are at the moment of the poll, and
// no quick click lost between two polls.

#include <cstdint>
#include <functional>

#include "platform/pointer_driver.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/stale_click_rule.hpp"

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
  // a listing) counts for nothing (StaleClickRule).
  void buttonPressed(int sdlButton, std::uint32_t atMs);
  // Forgets presses no poll has seen yet (clicks made while another program ran).
  void forgetPresses() { pressed_ = 0; }
  // Whether a button went down since the last poll.
  bool hasPress() const { return pressed_ != 0; }

 private:
  PointerReading current() const;

  SdlWindow& window_;
  std::function<bool()> pump_;
  std::function<void(bool)> settle_;
  int pressed_ = 0;                // buttons pressed since the last poll, in reading bits
  std::uint32_t pressedAtMs_ = 0;  // when the latest of them went down
  StaleClickRule staleClicks_;
  PointerReading last_;
};

}  // namespace vanto
