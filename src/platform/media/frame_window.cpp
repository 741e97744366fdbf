/*
 * Opens an SDL window around a frame, keeps its size in step with the frame and paints frame rows
 * into the window's surface. The flag stale_ ties the methods together: changes of size, look or
 * window state set it, and show reads it to choose between a partial and a whole paint. The area
 * read through native_ decides where the frame lies, both for painting and for the pointer. A show
 * that fails sets the flag again, so the picture is owed until a later show succeeds.
 */
#include "platform/media/frame_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/media/window_surface.hpp"

namespace media {

FrameWindow::FrameWindow(const Display& display, const Opening& opening)
    : usable_(display.usableArea()),
      frame_(opening.frame),
      smallestDivisor_(std::max(opening.smallestDivisor, 1)) {
  // The divisor was raised to at least 1 above, so the minimum-size divisions here and in fitTo
  // cannot divide by zero.
  const WindowPlacement placed = placeWindow(usable_, frame_);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (opening.hidden ? SDL_WINDOW_HIDDEN : 0);
  window_ = SDL_CreateWindow(opening.title.c_str(), placed.area.x, placed.area.y, placed.area.width,
                             placed.area.height, flags);
  if (!window_) {
    throw DisplayError{opening.failure + " no display " + displayName() + ": " + SDL_GetError()};
  }
  SDL_SetWindowMinimumSize(window_, frame_.width / smallestDivisor_,
                           frame_.height / smallestDivisor_);
  // Must come before readArea, which reads the size through native_.
  native_.emplace(window_);
  readArea();
}

FrameWindow::~FrameWindow() {
  SDL_DestroyWindow(window_);
}

void FrameWindow::showOnScreen() {
  SDL_ShowWindow(window_);
}

void FrameWindow::takeFocus() {
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
}

void FrameWindow::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

bool FrameWindow::fullScreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test also recognises the mode
  // toggleFullScreen sets.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void FrameWindow::toggleFullScreen() {
  SDL_SetWindowFullscreen(window_, fullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  invalidate();
}

void FrameWindow::fitTo(FrameSize frame) {
  // An unchanged size returns early, keeping a size or position the user gave the window.
  if (frame == frame_) return;
  frame_ = frame;
  stale_ = true;
  // Set before the new size, because SDL raises a requested size to the minimum in force: going
  // from a 640 to a 160 wide frame with divisor 2, the old minimum of 320 would still apply.
  SDL_SetWindowMinimumSize(window_, frame.width / smallestDivisor_,
                           frame.height / smallestDivisor_);
  if (fullScreen()) return;
  const WindowPlacement placed = placeWindow(usable_, frame);
  SDL_SetWindowSize(window_, placed.area.width, placed.area.height);
  SDL_SetWindowPosition(window_, placed.area.x, placed.area.y);
}

void FrameWindow::setPixelLook(PixelLook look) {
  look_ = look;
  stale_ = true;
}

void FrameWindow::invalidate() {
  stale_ = true;
  readArea();
}

WindowEventMeaning FrameWindow::handle(const SDL_Event& event) {
  const WindowEventMeaning meaning = windowEventMeaning(event);
  if (meaning == WindowEventMeaning::Repaint || meaning == WindowEventMeaning::Uncovered) {
    invalidate();
  }
  return meaning;
}

void FrameWindow::readArea() {
  const NativeWindow::Size size = native_->size();
  areaWidth_ = size.width;
  areaHeight_ = size.height;
}

const SDL_PixelFormat* FrameWindow::surfaceFormat() const {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // No window system of ours gives a surface of other than 4 bytes a pixel.
  if (!surface || surface->format->BytesPerPixel != 4) return nullptr;
  return surface->format;
}

std::uint32_t FrameWindow::pixelOf(const SDL_PixelFormat* format, std::uint32_t rgb) {
  return SDL_MapRGB(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool FrameWindow::isXrgb(const SDL_PixelFormat* format) {
  return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
         format->Bmask == 0xFF;
}

void FrameWindow::show(FrameRows& rows, std::optional<PixelRect> part, FrameOverlay* overlay) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // The lock is tried last, so this early return never leaves a surface locked.
  if (!surface || surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) {
    stale_ = true;
    return;
  }
  // Taken before stale_ is cleared, since the bars, the part and the send below all depend on it.
  const bool whole = stale_ || !part;
  // The area is asked of the display only when the window has changed.
  if (stale_) readArea();
  // Cleared before rows and overlay are called, so an invalidate made from either still counts for
  // the next show.
  stale_ = false;
  const PixelRect place = placementInOutput(surface->w, surface->h);
  const ScaleTarget target{static_cast<std::uint32_t*>(surface->pixels), surface->pitch, surface->w,
                           surface->h};
  if (whole) fillBars(place, target, pixelOf(surface->format, 0));
  const PixelRect written =
      scaleRows(rows, frame_.width, frame_.height,
                whole ? PixelRect{0, 0, frame_.width, frame_.height} : *part, place, target, look_);
  // Integer division: a place 960 wide for a frame 320 wide gives 3, and a place narrower than the
  // frame gives 0.
  factor_ = frame_.width > 0 ? place.width / frame_.width : 0;
  if (overlay) overlay->draw(target, place);
  SDL_UnlockSurface(surface);
  // A surface the window's resizing made stale is got anew and filled whole.
  if (!sendSurface(window_, whole, written)) stale_ = true;
}

// The area, in window coordinates, carried to the output's pixels, and never
// larger than the output: where no window manager answers, SDL's size of the
// window may be out of date.
PixelRect FrameWindow::placementInOutput(int width, int height) const {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  // With a surface 2000 wide over a window 1000 wide, sx is 2 and an area of 900 becomes 1800; an
  // unknown window size counts as ratio 1.
  const double sx = windowWidth > 0 ? static_cast<double>(width) / windowWidth : 1.0;
  const double sy = windowHeight > 0 ? static_cast<double>(height) / windowHeight : 1.0;
  const int areaWidth = std::min(width, static_cast<int>(std::lround(areaWidth_ * sx)));
  const int areaHeight = std::min(height, static_cast<int>(std::lround(areaHeight_ * sy)));
  const FramePlacement place = placeFrame(areaWidth, areaHeight, frame_);
  return {static_cast<int>(place.x), static_cast<int>(place.y), static_cast<int>(place.width),
          static_cast<int>(place.height)};
}

FramePlacement FrameWindow::placementInWindow() const {
  return placeFrame(areaWidth_, areaHeight_, frame_);
}

void FrameWindow::rendererMade() {
  // Replaced before invalidate, which reads the area through the new object.
  native_.emplace(window_);
  invalidate();
}

std::uint32_t FrameWindow::id() const {
  return SDL_GetWindowID(window_);
}

}  // namespace media
