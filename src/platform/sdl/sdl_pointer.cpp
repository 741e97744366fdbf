#include "platform/sdl/sdl_pointer.hpp"

#include <SDL.h>

#include <utility>

namespace vanto {

namespace {

constexpr int kButtons = 3;

int readingBit(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

int readingBits(Uint32 sdlMask) {
  int bits = 0;
  if (sdlMask & SDL_BUTTON_LMASK) bits |= 1;
  if (sdlMask & SDL_BUTTON_RMASK) bits |= 2;
  if (sdlMask & SDL_BUTTON_MMASK) bits |= 4;
  return bits;
}

bool sameReading(const PointerReading& a, const PointerReading& b) {
  return a.buttons == b.buttons && a.x == b.x && a.y == b.y;
}

}  // namespace

SdlPointer::SdlPointer(SdlWindow& window, std::function<bool()> pump,
                       std::function<void(bool)> settle)
    : window_(window), pump_(std::move(pump)), settle_(std::move(settle)) {}

int SdlPointer::reset() {
  pressed_ = 0;
  SDL_ShowCursor(SDL_ENABLE);
  return kButtons;
}

void SdlPointer::show() {
  SDL_ShowCursor(SDL_ENABLE);
}

void SdlPointer::hide() {
  SDL_ShowCursor(SDL_DISABLE);
}

void SdlPointer::buttonPressed(int sdlButton, std::uint32_t atMs) {
  pressed_ |= readingBit(sdlButton);
  pressedAtMs_ = atMs;
}

PointerReading SdlPointer::current() const {
  int windowX = 0, windowY = 0;
  Uint32 mask = SDL_GetMouseState(&windowX, &windowY);
  PointerReading reading;
  window_.toRaster(windowX, windowY, reading.x, reading.y);
  reading.buttons = readingBits(mask) | pressed_;
  return reading;
}

PointerReading SdlPointer::read() {
  bool fresh = pump_();
  // A button still held down still counts: its state comes from SDL_GetMouseState.
  if (pressed_ != 0 && !staleClicks_.counts(pressedAtMs_, SDL_GetTicks())) pressed_ = 0;
  // The screens poll without pause; a poll that finds nothing new rests a moment
  // so that waiting at a menu does not keep a core busy.
  settle_(!fresh && sameReading(current(), last_));
  last_ = current();
  pressed_ = 0;
  staleClicks_.polled(SDL_GetTicks());
  return last_;
}

void SdlPointer::setPosition(int x, int y) {
  window_.warpTo(x, y);
}

}  // namespace vanto
