#include "platform/sdl/sdl_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/console.hpp"
#include "platform/raster/font.hpp"

namespace vanto {

namespace {

constexpr int kDefaultRefreshHz = 60;
// A raster the program has not touched since the last look is still compared this
// often, so that no way of drawing can leave the window behind for long.
constexpr std::chrono::milliseconds kUntouchedCompare{500};

std::string displayName() {
  if (const char* name = std::getenv("DISPLAY"); name && *name) return name;
  if (const char* name = std::getenv("WAYLAND_DISPLAY"); name && *name) return name;
  return "(none set)";
}

// The largest whole factor at which the raster fits the desktop's usable area.
int startScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = std::min(usable.w / Raster::kWidth, usable.h / Raster::kHeight);
  return std::max(scale, 1);
}

}  // namespace

RasterPlacement placeRaster(int areaWidth, int areaHeight) {
  RasterPlacement place;
  if (areaWidth <= 0 || areaHeight <= 0) return place;
  int whole = std::min(areaWidth / Raster::kWidth, areaHeight / Raster::kHeight);
  double scale = whole >= 1 ? whole
                            : std::min(static_cast<double>(areaWidth) / Raster::kWidth,
                                       static_cast<double>(areaHeight) / Raster::kHeight);
  place.width = std::round(Raster::kWidth * scale);
  place.height = std::round(Raster::kHeight * scale);
  place.x = std::floor((areaWidth - place.width) / 2);
  place.y = std::floor((areaHeight - place.height) / 2);
  return place;
}

SdlWindow::SdlWindow() : shown_(Raster::kWidth * Raster::kHeight, 0) {
  // Stop signals are the console's to handle; SDL must not turn them into events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click that brings the window to the front is a click on the screen too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The front-end waits at its menu for as long as the user likes.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw PlatformError{"cannot open the display " + displayName() + ": " + SDL_GetError()};
  }
  int scale = startScale();
  window_ = SDL_CreateWindow("Vanto", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             Raster::kWidth * scale, Raster::kHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw PlatformError{"cannot open a window on the display " + displayName() + ": " + reason};
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 Raster::kWidth, Raster::kHeight);
  }
  if (!texture_) {
    std::string reason = SDL_GetError();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw PlatformError{"cannot draw in a window on the display " + displayName() + ": " + reason};
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_SetWindowMinimumSize(window_, Raster::kWidth / 4, Raster::kHeight / 4);

  SDL_DisplayMode mode;
  int hz = kDefaultRefreshHz;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  refresh_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / hz));

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    eventDescriptor_ = ConnectionNumber(info.info.x11.display);
  }

  SDL_ShowWindow(window_);
  SDL_StartTextInput();
  lastLook_ = std::chrono::steady_clock::now() - refresh_;
}

SdlWindow::~SdlWindow() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::chrono::nanoseconds SdlWindow::timeUntilDue() const {
  auto left = lastLook_ + refresh_ - std::chrono::steady_clock::now();
  return std::max(std::chrono::nanoseconds(0),
                  std::chrono::duration_cast<std::chrono::nanoseconds>(left));
}

namespace {

// Two pixel rows at the foot of the cell, as a text-mode cursor is drawn.
void drawTextCursor(std::uint8_t* pixels, int pitch, const SdlWindow::TextCursor& cursor) {
  int row = cursor.row;
  int column = cursor.column;
  if (column > Raster::kColumns) {  // the next character starts the next row
    column = 1;
    row = std::min(row + 1, Raster::kRows);
  }
  row = std::clamp(row, 1, Raster::kRows);
  column = std::clamp(column, 1, Raster::kColumns);
  const std::uint32_t colour = 0xFF000000u | kPalette[cursor.colour & 15];
  const std::uint32_t paper = 0xFF000000u | kPalette[0];
  // Inserting: an underline. Overwriting: the lower half of the cell in reverse,
  // so the character under the cursor stays readable.
  const int height = cursor.overwrite ? Raster::kCellHeight / 2 : 2;
  for (int y = row * Raster::kCellHeight - height; y < row * Raster::kCellHeight; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(pixels + y * pitch);
    for (int x = (column - 1) * Raster::kCellWidth; x < column * Raster::kCellWidth; ++x) {
      line[x] = !cursor.overwrite || line[x] == paper ? colour : paper;
    }
  }
}

void drawOverlayText(std::uint8_t* pixels, int pitch, const SdlWindow::OverlayText& overlay) {
  const std::uint32_t ink = 0xFF000000u | kPalette[overlay.colour & 15];
  const std::uint32_t paper = 0xFF000000u | kPalette[0];
  for (std::size_t i = 0; i < overlay.text.size(); ++i) {
    const int column = overlay.column + static_cast<int>(i);
    if (overlay.row < 1 || overlay.row > Raster::kRows || column < 1 || column > Raster::kColumns) {
      continue;
    }
    const Glyph& glyph = kFont[static_cast<std::uint8_t>(overlay.text[i])];
    for (int glyphRow = 0; glyphRow < Raster::kCellHeight; ++glyphRow) {
      const int y = (overlay.row - 1) * Raster::kCellHeight + glyphRow;
      auto* line = reinterpret_cast<std::uint32_t*>(pixels + y * pitch);
      for (int bit = 0; bit < Raster::kCellWidth; ++bit) {
        const bool on = (glyph[glyphRow] >> (7 - bit)) & 1;
        line[(column - 1) * Raster::kCellWidth + bit] = on ? ink : paper;
      }
    }
  }
}

}  // namespace

void SdlWindow::setOverlayText(std::optional<OverlayText> overlay) {
  if (overlay == overlay_) return;
  overlay_ = std::move(overlay);
  stale_ = true;
}

void SdlWindow::setTextCursor(std::optional<TextCursor> cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  stale_ = true;
}

bool SdlWindow::presentIfDue(const Raster& raster, bool& touched) {
  auto now = std::chrono::steady_clock::now();
  if (now - lastLook_ < refresh_) return false;
  // One look a refresh: comparing the raster costs little, presenting it much more.
  lastLook_ = now;
  bool mayHaveChanged = touched;
  touched = false;
  if (!stale_) {
    if (!mayHaveChanged && now - lastCompare_ < kUntouchedCompare) return false;
    lastCompare_ = now;
    if (std::memcmp(shown_.data(), raster.data(), shown_.size()) == 0) return false;
  }
  present(raster);
  return true;
}

void SdlWindow::present(const Raster& raster) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    const std::uint8_t* source = raster.data();
    for (int y = 0; y < Raster::kHeight; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
      for (int x = 0; x < Raster::kWidth; ++x) {
        row[x] = 0xFF000000u | kPalette[*source++ & 15];
      }
    }
    if (overlay_) drawOverlayText(static_cast<std::uint8_t*>(pixels), pitch, *overlay_);
    if (cursor_) drawTextCursor(static_cast<std::uint8_t*>(pixels), pitch, *cursor_);
    SDL_UnlockTexture(texture_);
  }
  std::memcpy(shown_.data(), raster.data(), shown_.size());
  stale_ = false;

  int outputWidth = 0, outputHeight = 0, windowWidth = 0, windowHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  // The placement is worked out in window coordinates, where the pointer is read,
  // and carried over to the renderer's pixels.
  RasterPlacement place = placementInWindow();
  double sx = windowWidth > 0 ? static_cast<double>(outputWidth) / windowWidth : 1.0;
  double sy = windowHeight > 0 ? static_cast<double>(outputHeight) / windowHeight : 1.0;
  SDL_Rect target{static_cast<int>(std::lround(place.x * sx)),
                  static_cast<int>(std::lround(place.y * sy)),
                  static_cast<int>(std::lround(place.width * sx)),
                  static_cast<int>(std::lround(place.height * sy))};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  talked_ = true;
  lastLook_ = std::chrono::steady_clock::now();
}

void SdlWindow::toggleFullScreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  stale_ = true;
  talked_ = true;
}

void SdlWindow::raise() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
  stale_ = true;
  talked_ = true;
}

RasterPlacement SdlWindow::placementInWindow() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return placeRaster(width, height);
}

void SdlWindow::toRaster(int windowX, int windowY, int& rasterX, int& rasterY) const {
  RasterPlacement place = placementInWindow();
  double x = std::floor((windowX - place.x) * Raster::kWidth / place.width);
  double y = std::floor((windowY - place.y) * Raster::kHeight / place.height);
  rasterX = static_cast<int>(std::clamp(x, 0.0, Raster::kWidth - 1.0));
  rasterY = static_cast<int>(std::clamp(y, 0.0, Raster::kHeight - 1.0));
}

void SdlWindow::warpTo(int rasterX, int rasterY) {
  RasterPlacement place = placementInWindow();
  rasterX = std::clamp(rasterX, 0, Raster::kWidth - 1);
  rasterY = std::clamp(rasterY, 0, Raster::kHeight - 1);
  double x = place.x + (rasterX + 0.5) * place.width / Raster::kWidth;
  double y = place.y + (rasterY + 0.5) * place.height / Raster::kHeight;
  SDL_WarpMouseInWindow(window_, static_cast<int>(x), static_cast<int>(y));
  talked_ = true;
}

std::uint32_t SdlWindow::id() const {
  return SDL_GetWindowID(window_);
}

}  // namespace vanto
