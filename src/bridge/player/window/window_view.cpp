#include "bridge/player/window/window_view.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bridge/player/video_frame.hpp"
#include "bridge/player/window/window_font.hpp"
#include "platform/media/window_surface.hpp"
#include "platform/text/utf8.hpp"

namespace nirk::player {

namespace {

// The whole 32-bit pixel for 0x00RRGGBB in the surface's format, or nothing
// when the surface is no 32-bit one.
bool isDirect(const SDL_PixelFormat* format) {
  return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
         format->Bmask == 0xFF;
}

std::uint32_t mapped(const SDL_PixelFormat* format, std::uint32_t rgb) {
  return SDL_MapRGB(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

WindowView::WindowView(const media::Display& display, const std::string& title,
                       media::FrameSize frame)
    : usable_(display.usableArea()), frame_(frame) {
  const media::WindowPlacement placed = media::placeWindow(usable_, frame);
  window_ = SDL_CreateWindow(title.c_str(), placed.area.x, placed.area.y, placed.area.width,
                             placed.area.height, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    throw media::DisplayError{"não foi possível abrir a janela do jogo no display " +
                              media::displayName() + ": " + SDL_GetError()};
  }
  SDL_SetWindowMinimumSize(window_, frame.width / 2, frame.height / 2);
  native_.emplace(window_);
}

WindowView::~WindowView() {
  SDL_DestroyWindow(window_);
}

std::uint32_t WindowView::id() const {
  return SDL_GetWindowID(window_);
}

void WindowView::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

void WindowView::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  stale_ = true;
}

void WindowView::fitTo(media::FrameSize frame) {
  frame_ = frame;
  stale_ = true;
  SDL_SetWindowMinimumSize(window_, frame.width / 2, frame.height / 2);
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) return;
  const media::WindowPlacement placed = media::placeWindow(usable_, frame);
  SDL_SetWindowSize(window_, placed.area.width, placed.area.height);
  SDL_SetWindowPosition(window_, placed.area.x, placed.area.y);
}

namespace {

// The game's picture as the window compares and shows it: a game without a
// layer of its own is its whole frame, as it is.
GameLayer layerOf(const PictureLayers& picture) {
  if (picture.game.pixels) return picture.game;
  const Picture& whole = picture.under;
  return {reinterpret_cast<const std::uint8_t*>(whole.pixels),
          PixelFormat::Xrgb8888,
          whole.width,
          whole.height,
          whole.width * 4,
          0,
          0};
}

bool sameLayout(const GameLayer& a, const GameLayer& b) {
  return a.format == b.format && a.width == b.width && a.height == b.height && a.x == b.x &&
         a.y == b.y;
}

// The composed rows that are to be drawn, in the surface's pixel format: the
// rows of the game's picture that did not change are left as the surface has
// them.
class RowsToShow final : public media::FrameRows {
 public:
  RowsToShow(const PictureLayers& picture, const std::vector<bool>* changed,
             const SDL_PixelFormat* format)
      : picture_(picture),
        changed_(changed),
        format_(format),
        line_(static_cast<std::size_t>(picture.under.width)) {}

  const std::uint32_t* row(int y, int left, int right) override {
    if (changed_ && !(*changed_)[static_cast<std::size_t>(y - picture_.game.y)]) return nullptr;
    const std::uint32_t* pixels = composeRow(picture_, y, left, right, line_.data());
    if (isDirect(format_)) return pixels;
    mapped_.resize(static_cast<std::size_t>(right - left));
    for (int i = 0; i < right - left; ++i) mapped_[i] = mapped(format_, pixels[i]);
    return mapped_.data();
  }

 private:
  const PictureLayers& picture_;
  const std::vector<bool>* changed_;
  const SDL_PixelFormat* format_;
  std::vector<std::uint32_t> line_;
  std::vector<std::uint32_t> mapped_;
};

}  // namespace

void WindowView::show(const PictureLayers& layers, const std::vector<std::string>& messages) {
  const Picture& picture = layers.under;
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return;
  if (media::FrameSize{picture.width, picture.height} != frame_) {
    fitTo({picture.width, picture.height});
  }
  // The whole window after a change of its own, of the frame or of the
  // messages over the picture; else only the rows of the game's picture that
  // changed since the last show, as the surface keeps what it was given. An
  // unchanged picture asks nothing of the display.
  PictureLayers shown = layers;
  shown.game = layerOf(layers);
  const GameLayer& layer = shown.game;
  const std::size_t rowBytes =
      static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(bytesPerPixel(layer.format));
  const bool whole = stale_ || !sameLayout(layer, shownLayer_) || !messages.empty() ||
                     hadMessages_ || shown_.size() != rowBytes * layer.height;
  int top = layer.height, bottom = -1;
  if (whole) {
    shown_.resize(rowBytes * layer.height);
    for (int y = 0; y < layer.height; ++y) {
      std::memcpy(shown_.data() + y * rowBytes,
                  layer.pixels + static_cast<std::ptrdiff_t>(y) * layer.pitch, rowBytes);
    }
    shownLayer_ = layer;
  } else {
    // Each row is compared and, where it differs, kept as it is now.
    changedRows_.assign(static_cast<std::size_t>(layer.height), false);
    for (int y = 0; y < layer.height; ++y) {
      std::uint8_t* was = shown_.data() + y * rowBytes;
      const std::uint8_t* now = layer.pixels + static_cast<std::ptrdiff_t>(y) * layer.pitch;
      if (std::memcmp(was, now, rowBytes) == 0) continue;
      std::memcpy(was, now, rowBytes);
      changedRows_[static_cast<std::size_t>(y)] = true;
      top = std::min(top, y);
      bottom = y;
    }
    if (bottom < 0) return;
  }
  // A picture that cannot be drawn now is drawn whole the next time.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  const SDL_PixelFormat* format = surface ? surface->format : nullptr;
  // No window system of ours gives a surface of other than 4 bytes a pixel.
  if (!format || format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) {
    stale_ = true;
    return;
  }

  // The area the window really has, carried to the surface's pixels (see
  // NativeWindow: where no window manager answers, SDL's size may be out of
  // date), asked of the display only when the window has changed.
  if (stale_) {
    const media::NativeWindow::Size real = native_->size();
    int sdlWidth = 0, sdlHeight = 0;
    SDL_GetWindowSize(window_, &sdlWidth, &sdlHeight);
    const double sx = sdlWidth > 0 ? static_cast<double>(surface->w) / sdlWidth : 1.0;
    const double sy = sdlHeight > 0 ? static_cast<double>(surface->h) / sdlHeight : 1.0;
    areaWidth_ = std::min(surface->w, static_cast<int>(std::lround(real.width * sx)));
    areaHeight_ = std::min(surface->h, static_cast<int>(std::lround(real.height * sy)));
  }
  const media::FramePlacement inWindow =
      media::placeFrame(areaWidth_, areaHeight_, {picture.width, picture.height});
  const media::PixelRect place{static_cast<int>(inWindow.x), static_cast<int>(inWindow.y),
                               static_cast<int>(inWindow.width), static_cast<int>(inWindow.height)};
  const media::ScaleTarget target{static_cast<std::uint32_t*>(surface->pixels), surface->pitch,
                                  surface->w, surface->h};
  stale_ = false;
  hadMessages_ = !messages.empty();
  if (whole) media::fillBars(place, target, mapped(format, 0));
  RowsToShow rows(shown, whole ? nullptr : &changedRows_, format);
  const media::PixelRect part =
      whole ? media::PixelRect{0, 0, picture.width, picture.height}
            : media::PixelRect{layer.x, layer.y + top, layer.width, bottom - top + 1};
  const media::PixelRect written =
      media::scaleRows(rows, picture.width, picture.height, part, place, target, look_);
  factor_ = picture.width > 0 ? place.width / picture.width : 0;
  drawMessages(target.pixels, target.pitch, target.width, target.height, place, messages);
  SDL_UnlockSurface(surface);
  // A surface the window's resizing made stale is got anew and filled whole.
  if (!media::sendSurface(window_, whole, written)) stale_ = true;
}

void WindowView::invalidate() {
  stale_ = true;
}

void WindowView::setPixelLook(media::PixelLook look) {
  look_ = look;
  stale_ = true;
}

// Each line in white on a black band, at the picture's bottom left, at the
// whole factor the picture is scaled by, so that it reads the same at every
// scale, but never so large that three lines no longer fit in the frame.
void WindowView::drawMessages(std::uint32_t* pixels, int pitch, int width, int height,
                              const media::PixelRect& place,
                              const std::vector<std::string>& messages) {
  if (messages.empty()) return;
  const SDL_PixelFormat* format = SDL_GetWindowSurface(window_)->format;
  const std::uint32_t ink = mapped(format, 0xFFFFFF);
  const std::uint32_t paper = mapped(format, 0x000000);
  constexpr int kLinesThatFit = 3;
  const int factor = frame_.height > 0 ? place.height / frame_.height : 1;
  const int mostThatFits = place.height / (kLinesThatFit * (kGlyphHeight + 2) + 2);
  const int size = std::max(1, std::min(factor, mostThatFits));
  const int lineHeight = kGlyphHeight * size + 2 * size;
  const int margin = 2 * size;
  int top = place.y + place.height - lineHeight * static_cast<int>(messages.size()) - margin;
  for (const std::string& message : messages) {
    const std::u32string text = vanto::utf8::decode(message, vanto::utf8::BadByte::Replaced);
    const int left = place.x + margin;
    const int right = std::min(place.x + place.width, width);
    const int bandRight =
        std::min(right, left + static_cast<int>(text.size()) * kGlyphWidth * size + 2 * size);
    for (int y = std::max(top, 0); y < std::min(top + lineHeight, height); ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * pitch);
      for (int x = std::max(left, 0); x < bandRight; ++x) row[x] = paper;
      const int glyphRow = (y - top - size) / size;
      if (y - top < size || glyphRow >= kGlyphHeight) continue;
      for (std::size_t i = 0; i < text.size(); ++i) {
        const WindowGlyph& glyph = windowGlyph(text[i]);
        const int glyphLeft = left + size + static_cast<int>(i) * kGlyphWidth * size;
        for (int bit = 0; bit < kGlyphWidth; ++bit) {
          if (!((glyph[glyphRow] >> (7 - bit)) & 1)) continue;
          for (int k = 0; k < size; ++k) {
            const int x = glyphLeft + bit * size + k;
            if (x >= 0 && x < bandRight) row[x] = ink;
          }
        }
      }
    }
    top += lineHeight;
  }
}

}  // namespace nirk::player
