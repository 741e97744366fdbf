#include "platform/sdl/sdl_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/console.hpp"
#include "platform/media/changed_part.hpp"
#include "platform/raster/font.hpp"
#include "platform/raster/shapes.hpp"
#include "platform/sdl/window_icon.hpp"

namespace vanto {

namespace {

// A raster the program has not touched since the last look is still compared this
// often, so that no way of drawing can leave the window behind for long.
constexpr std::chrono::milliseconds kUntouchedCompare{500};

// The display opened for the window, with the reason in the program's own error
// where there is none.
media::Display openDisplay() {
  try {
    return media::Display(media::Display::ScreenSaver::Allowed);
  } catch (const media::DisplayError& error) {
    throw PlatformError{error.what()};
  }
}

// The window, opened hidden by the one rule for windows that show a frame, to
// be finished before it shows.
media::FrameWindow openWindow(const media::Display& display) {
  // A click that brings the window to the front is a click on the screen too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  try {
    return media::FrameWindow(
        display, {.title = "Vanto", .frame = kRasterFrame, .smallestDivisor = 4, .hidden = true});
  } catch (const media::DisplayError& error) {
    throw PlatformError{error.what()};
  }
}

// The same picture the desktop shows for the installed program. A window without
// it still works, so a failure here is no error.
void setWindowIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kWindowIconSize, kWindowIconSize, 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  for (int y = 0; y < kWindowIconSize; ++y) {
    // Rows are stepped by the surface's pitch, in bytes, because a row may be padded beyond its
    // pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * icon->pitch);
    for (int x = 0; x < kWindowIconSize; ++x) {
      const std::uint8_t index = kWindowIcon[static_cast<std::size_t>(y) * kWindowIconSize + x];
      // The palette holds 0xRRGGBB; the top byte makes each pixel opaque in ARGB8888.
      row[x] = 0xFF000000u | kPalette[index & 15];
    }
  }
  SDL_SetWindowIcon(window, icon);
  // SDL keeps its own copy of the icon, so the surface can go at once.
  SDL_FreeSurface(icon);
}

}  // namespace

SdlWindow::SdlWindow()
    : display_(openDisplay()),
      frame_(openWindow(display_)),
      shown_(Raster::kWidth * Raster::kHeight, 0),
      picture_(Raster::kWidth * Raster::kHeight, 0) {
  setWindowIcon(frame_.sdlWindow());
  // A renderer only when the user names one, or when the window surface is not
  // one 32-bit pixel a pixel, which the window does not draw itself.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const SDL_PixelFormat* format = driver && *driver ? nullptr : frame_.surfaceFormat();
  bool ready = false;
  if (format) {
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      colours_[i] = media::FrameWindow::pixelOf(format, kPalette[i]);
    }
    ready = true;
  } else {
    ready = openRenderer();
  }
  if (!ready) {
    throw PlatformError{"não foi possível desenhar numa janela no display " + media::displayName() +
                        ": " + SDL_GetError()};
  }

  refresh_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / display_.refreshRate()));

  frame_.showOnScreen();
  SDL_StartTextInput();
  lastLook_ = std::chrono::steady_clock::now() - refresh_;
}

bool SdlWindow::openRenderer() {
  SDL_Window* window = frame_.sdlWindow();
  renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return false;
  frame_.rendererMade();
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               Raster::kWidth, Raster::kHeight);
  if (!texture_) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  for (std::size_t i = 0; i < colours_.size(); ++i) colours_[i] = 0xFF000000u | kPalette[i];
  return true;
}

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

// A look that is overdue gives zero, not a negative wait. With a 16 ms refresh, 10 ms after the
// last look it answers 6 ms, and after 20 ms it answers 0.
std::chrono::nanoseconds SdlWindow::timeUntilDue() const {
  auto left = lastLook_ + refresh_ - std::chrono::steady_clock::now();
  return std::max(std::chrono::nanoseconds(0),
                  std::chrono::duration_cast<std::chrono::nanoseconds>(left));
}

namespace {

// Two pixel rows at the foot of the cell, as a text-mode cursor is drawn.
void drawTextCursor(std::uint32_t* frame, const std::array<std::uint32_t, 16>& colours,
                    const TypingCursor& cursor) {
  int row = cursor.row;
  int column = cursor.column;
  if (column > Raster::kColumns) {  // the next character starts the next row
    column = 1;
    // On the last row there is no next one, so the cursor goes to the first column of that same
    // row.
    row = std::min(row + 1, Raster::kRows);
  }
  row = std::clamp(row, 1, Raster::kRows);
  column = std::clamp(column, 1, Raster::kColumns);
  const std::uint32_t colour = colours[cursor.colour & 15];
  const std::uint32_t paper = colours[0];
  // Inserting: an underline. Overwriting: the lower half of the cell in reverse,
  // so the character under the cursor stays readable.
  const int height = cursor.overwrite ? Raster::kCellHeight / 2 : 2;
  // Rows and columns count from 1, so row * kCellHeight is the first pixel row below the cell, and
  // the loop covers the `height` rows just above it.
  for (int y = row * Raster::kCellHeight - height; y < row * Raster::kCellHeight; ++y) {
    std::uint32_t* line = frame + y * Raster::kWidth;
    for (int x = (column - 1) * Raster::kCellWidth; x < column * Raster::kCellWidth; ++x) {
      line[x] = !cursor.overwrite || line[x] == paper ? colour : paper;
    }
  }
}

void drawOverlayText(std::uint32_t* frame, const std::array<std::uint32_t, 16>& colours,
                     const SdlWindow::OverlayText& overlay) {
  const std::uint32_t ink = colours[overlay.colour & 15];
  const std::uint32_t paper = colours[0];
  for (std::size_t i = 0; i < overlay.text.size(); ++i) {
    const int column = overlay.column + static_cast<int>(i);
    // Each character is checked by itself: text that begins at column -1 loses its first two
    // characters and shows the rest from column 1.
    if (overlay.row < 1 || overlay.row > Raster::kRows || column < 1 || column > Raster::kColumns) {
      continue;
    }
    // The cast keeps characters above 127 from becoming negative indices where char is signed.
    const Glyph& glyph = kFont[static_cast<std::uint8_t>(overlay.text[i])];
    for (int glyphRow = 0; glyphRow < Raster::kCellHeight; ++glyphRow) {
      const int y = (overlay.row - 1) * Raster::kCellHeight + glyphRow;
      std::uint32_t* line = frame + y * Raster::kWidth;
      for (int bit = 0; bit < Raster::kCellWidth; ++bit) {
        // Bit 7 is the leftmost pixel: a glyph row of 0x81 lights the first and the last of eight.
        const bool on = (glyph[glyphRow] >> (7 - bit)) & 1;
        line[(column - 1) * Raster::kCellWidth + bit] = on ? ink : paper;
      }
    }
  }
}

}  // namespace

void SdlWindow::setOverlayText(std::optional<OverlayText> overlay) {
  // Setting the same text again costs no repaint. A real change has to set stale_, since the
  // overlay is not in the raster and comparing rasters would miss it.
  if (overlay == overlay_) return;
  overlay_ = std::move(overlay);
  stale_ = true;
}

void SdlWindow::setTextCursor(std::optional<TypingCursor> cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  stale_ = true;
}

bool SdlWindow::owesFrame(const Raster& raster, bool& touched) const {
  if (owesWhole()) return true;
  if (!touched) return false;
  touched = std::memcmp(shown_.data(), raster.data(), shown_.size()) != 0;
  return touched;
}

bool SdlWindow::presentIfDue(const Raster& raster, bool& touched) {
  auto now = std::chrono::steady_clock::now();
  if (now - lastLook_ < refresh_) return false;
  // One look a refresh: comparing the raster costs little, presenting it much more.
  lastLook_ = now;
  bool mayHaveChanged = touched;
  touched = false;
  if (!owesWhole()) {
    if (!mayHaveChanged && now - lastCompare_ < kUntouchedCompare) return false;
    lastCompare_ = now;
    if (std::memcmp(shown_.data(), raster.data(), shown_.size()) == 0) return false;
  }
  present(raster);
  return true;
}

namespace {

constexpr PixelRect kWholeRaster{0, 0, Raster::kWidth, Raster::kHeight};

}  // namespace

void SdlWindow::compose(const Raster& raster, PixelRect part) {
  for (int y = part.y; y < part.y + part.height; ++y) {
    const std::uint8_t* source = raster.data() + y * Raster::kWidth;
    std::uint32_t* row = picture_.data() + y * Raster::kWidth;
    for (int x = part.x; x < part.x + part.width; ++x) row[x] = colours_[source[x] & 15];
  }
  if (overlay_) drawOverlayText(picture_.data(), colours_, *overlay_);
  if (cursor_) drawTextCursor(picture_.data(), colours_, *cursor_);
}

void SdlWindow::present(const Raster& raster) {
  // A renderer of its own paints the whole window each time; the frame window
  // learns that it has.
  const bool whole = stale_ || (renderer_ ? frame_.takeOwedWhole() : frame_.owesWhole());
  const PixelRect part =
      whole ? kWholeRaster
            : media::changedPart(shown_.data(), raster.data(), Raster::kWidth, Raster::kHeight);
  stale_ = false;
  lastLook_ = std::chrono::steady_clock::now();
  if (part.empty()) return;
  compose(raster, part);
  std::memcpy(shown_.data(), raster.data(), shown_.size());
  if (renderer_) {
    showWithRenderer(part);
  } else {
    media::FrameViewRows rows({picture_.data(), Raster::kWidth, Raster::kHeight});
    frame_.show(rows, whole ? std::nullopt : std::optional<PixelRect>(part));
  }
  talked_ = true;
  lastLook_ = std::chrono::steady_clock::now();
}

void SdlWindow::showWithRenderer(PixelRect part) {
  const SDL_Rect rect{part.x, part.y, part.width, part.height};
  SDL_UpdateTexture(texture_, &rect, picture_.data() + part.y * Raster::kWidth + part.x,
                    Raster::kWidth * static_cast<int>(sizeof(std::uint32_t)));
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const PixelRect place = frame_.placementInOutput(outputWidth, outputHeight);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::toggleFullScreen() {
  frame_.toggleFullScreen();
  talked_ = true;
}

void SdlWindow::raise() {
  frame_.showOnScreen();
  frame_.takeFocus();
  stale_ = true;
  talked_ = true;
}

void SdlWindow::toRaster(int windowX, int windowY, int& rasterX, int& rasterY) const {
  const media::FramePlacement place = frame_.placementInWindow();
  double x = std::floor((windowX - place.x) * Raster::kWidth / place.width);
  double y = std::floor((windowY - place.y) * Raster::kHeight / place.height);
  rasterX = static_cast<int>(std::clamp(x, 0.0, Raster::kWidth - 1.0));
  rasterY = static_cast<int>(std::clamp(y, 0.0, Raster::kHeight - 1.0));
}

void SdlWindow::warpTo(int rasterX, int rasterY) {
  const media::FramePlacement place = frame_.placementInWindow();
  rasterX = std::clamp(rasterX, 0, Raster::kWidth - 1);
  rasterY = std::clamp(rasterY, 0, Raster::kHeight - 1);
  double x = place.x + (rasterX + 0.5) * place.width / Raster::kWidth;
  double y = place.y + (rasterY + 0.5) * place.height / Raster::kHeight;
  SDL_WarpMouseInWindow(frame_.sdlWindow(), static_cast<int>(x), static_cast<int>(y));
  talked_ = true;
}

std::uint32_t SdlWindow::id() const {
  return frame_.id();
}

}  // namespace vanto
