#include "platform/sdl/sdl_pointer.hpp"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/media/wall_clock.hpp"

namespace vanto {

namespace {

constexpr int kButtons = 3;
// Motion events of this many of the controllers' latest warps are known as theirs.
constexpr std::size_t kWarpsRemembered = 8;

int readingBit(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return kLeftButton;
    case SDL_BUTTON_RIGHT:
      return kRightButton;
    case SDL_BUTTON_MIDDLE:
      return kMiddleButton;
    default:
      return 0;
  }
}

int readingBits(Uint32 sdlMask) {
  int bits = 0;
  if (sdlMask & SDL_BUTTON_LMASK) bits |= kLeftButton;
  if (sdlMask & SDL_BUTTON_RMASK) bits |= kRightButton;
  if (sdlMask & SDL_BUTTON_MMASK) bits |= kMiddleButton;
  return bits;
}

Uint32 sdlMask(int readingBits) {
  Uint32 mask = 0;
  if (readingBits & kLeftButton) mask |= SDL_BUTTON_LMASK;
  if (readingBits & kRightButton) mask |= SDL_BUTTON_RMASK;
  if (readingBits & kMiddleButton) mask |= SDL_BUTTON_MMASK;
  return mask;
}

// The buttons SDL remembers as held, in its button mask.
Uint32 rememberedButtons() {
  return SDL_GetMouseState(nullptr, nullptr);
}

bool sameReading(const PointerReading& a, const PointerReading& b) {
  return a.buttons == b.buttons && a.x == b.x && a.y == b.y;
}

}  // namespace

SdlPointer::SdlPointer(SdlWindow& window, std::function<bool()> pump,
                       std::function<void(bool)> settle)
    : window_(window), pump_(std::move(pump)), settle_(std::move(settle)) {}

int SdlPointer::reset() {
  forgetPresses();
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
  buttons_.pressed(readingBit(sdlButton), atMs);
}

void SdlPointer::handedBack() {
  const Uint32 server = window_.heldButtons();
  const Uint32 missed = rememberedButtons() & ~server;
  // SDL takes them in at once; the events themselves wait in its queue.
  if (missed != 0 && window_.sendReleases(missed)) SDL_PumpEvents();
  buttons_.handedBack(heldNow() | readingBits(server));
  startPressed_ = false;
}

void SdlPointer::sendMissedReleases() {
  const Uint32 heldOver = rememberedButtons() & sdlMask(buttons_.heldOver());
  if (heldOver == 0) return;
  const Uint32 missed = heldOver & ~window_.heldButtons();
  if (missed != 0 && window_.sendReleases(missed)) SDL_PumpEvents();
}

void SdlPointer::gamepadPressed(int button, std::uint32_t atMs) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      buttonPressed(SDL_BUTTON_LEFT, atMs);
      break;
    case SDL_CONTROLLER_BUTTON_B:
      buttonPressed(SDL_BUTTON_RIGHT, atMs);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      startPressed_ = true;
      break;
    default:
      break;
  }
}

void SdlPointer::mouseMoved(int windowX, int windowY) {
  if (!padAt_) return;
  std::pair<int, int> at;
  window_.toRaster(windowX, windowY, at.first, at.second);
  if (std::find(warps_.begin(), warps_.end(), at) != warps_.end()) return;
  padAt_.reset();
  warps_.clear();
}

bool SdlPointer::glide() {
  const double now = media::wallSeconds();
  double elapsed = lastGlideWallSeconds_ < 0 ? 0.0 : now - lastGlideWallSeconds_;
  lastGlideWallSeconds_ = now;
  PointerGlide::Move move = glide_.step(gamepads_.push(), elapsed);
  if (move.dx == 0 && move.dy == 0) return false;
  std::pair<int, int> at;
  if (padAt_) {
    at = *padAt_;
  } else {
    int windowX = 0, windowY = 0;
    SDL_GetMouseState(&windowX, &windowY);
    window_.toRaster(windowX, windowY, at.first, at.second);
  }
  at.first = std::clamp(at.first + move.dx, 0, Raster::kWidth - 1);
  at.second = std::clamp(at.second + move.dy, 0, Raster::kHeight - 1);
  // The system pointer follows, so the user sees it move; SDL learns of the warp
  // only later, so the reading takes the controllers' place meanwhile.
  padAt_ = at;
  warps_.push_back(at);
  if (warps_.size() > kWarpsRemembered) warps_.pop_front();
  window_.warpTo(at.first, at.second);
  return true;
}

int SdlPointer::heldNow() const {
  // A controller's A and B are held as the left and right buttons.
  const int padBits = (gamepads_.anyHolds(SDL_CONTROLLER_BUTTON_A) ? kLeftButton : 0) |
                      (gamepads_.anyHolds(SDL_CONTROLLER_BUTTON_B) ? kRightButton : 0);
  return readingBits(rememberedButtons()) | padBits;
}

PointerReading SdlPointer::current() const {
  int windowX = 0, windowY = 0;
  SDL_GetMouseState(&windowX, &windowY);
  PointerReading reading;
  if (padAt_) {
    reading.x = padAt_->first;
    reading.y = padAt_->second;
  } else {
    window_.toRaster(windowX, windowY, reading.x, reading.y);
  }
  reading.buttons = buttons_.preview(heldNow());
  return reading;
}

PointerReading SdlPointer::read() {
  bool fresh = pump_();
  fresh = glide() || fresh;
  sendMissedReleases();
  // The screens poll without pause; a poll that finds nothing new rests a moment
  // so that waiting at a menu does not keep a core busy.
  settle_(!fresh && sameReading(current(), last_));
  last_ = current();
  last_.buttons = buttons_.poll(heldNow(), SDL_GetTicks());
  startPressed_ = false;
  return last_;
}

void SdlPointer::setPosition(int x, int y) {
  padAt_.reset();
  warps_.clear();
  window_.warpTo(x, y);
}

}  // namespace vanto
