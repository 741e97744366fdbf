#include "bridge/player/window/window_view.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bridge/player/video_frame.hpp"
#include "platform/raster/font.hpp"
#include "platform/text/cp850.hpp"
#include "platform/text/word_wrap.hpp"

namespace nirk::player {

WindowView::WindowView(const media::Display& display, const std::string& title,
                       media::FrameSize frame)
    : window_(display, {.title = title,
                        .frame = frame,
                        .smallestDivisor = 2,
                        .failure = "não foi possível abrir a janela do jogo"}) {}

namespace {

// The game's picture as the window shows it: a game without a layer of its
// own is its whole frame, as it is, and nothing says what changed in it.
GameLayer layerOf(const PictureLayers& picture) {
  if (picture.game.pixels) return picture.game;
  const Picture& whole = picture.under;
  return {reinterpret_cast<const std::uint8_t*>(whole.pixels),
          PixelFormat::Xrgb8888,
          whole.width,
          whole.height,
          whole.rowStride() * 4,
          0,
          0,
          nullptr};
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
    if (media::FrameWindow::isXrgb(format_)) return pixels;
    mapped_.resize(static_cast<std::size_t>(right - left));
    for (int i = 0; i < right - left; ++i) {
      mapped_[i] = media::FrameWindow::pixelOf(format_, pixels[i]);
    }
    return mapped_.data();
  }

 private:
  const PictureLayers& picture_;
  const std::vector<bool>* changed_;
  const SDL_PixelFormat* format_;
  std::vector<std::uint32_t> line_;
  std::vector<std::uint32_t> mapped_;
};

// Each line in white on a black band, at the picture's bottom left, at the
// whole factor the picture is scaled by, so that it reads the same at every
// scale, but never so large that three lines no longer fit in the frame, nor
// that the longest line no longer fits across it. The glyphs are the code page
// 850 ones of Vanto's screen.
class MessagesOver final : public media::FrameOverlay {
 public:
  MessagesOver(const std::vector<std::string>& messages, int frameHeight,
               const SDL_PixelFormat* format)
      : messages_(messages), frameHeight_(frameHeight), format_(format) {}

  void draw(const media::ScaleTarget& target, media::PixelRect place) override {
    if (messages_.empty()) return;
    constexpr int kGlyphWidth = 8;
    constexpr int kGlyphHeight = 16;
    constexpr int kLinesThatFit = 3;
    const std::uint32_t ink = media::FrameWindow::pixelOf(format_, 0xFFFFFF);
    const std::uint32_t paper = media::FrameWindow::pixelOf(format_, 0x000000);
    const int factor = frameHeight_ > 0 ? place.height / frameHeight_ : 1;
    const int mostThatFits = place.height / (kLinesThatFit * (kGlyphHeight + 2) + 2);
    std::vector<std::string> texts;
    std::size_t longest = 0;
    for (const std::string& message : messages_) {
      texts.push_back(vanto::cp850::fromUtf8(message));
      longest = std::max(longest, texts.back().size());
    }
    // A line's band ends, from the picture's left edge, at 8 pixels a
    // character and 4 more (the margin and the band's ends), times the size.
    const int mostAcross =
        place.width / (static_cast<int>(longest) * kGlyphWidth + kGlyphWidth / 2);
    const int size = std::max(1, std::min({factor, mostThatFits, mostAcross}));
    const int lineHeight = kGlyphHeight * size + 2 * size;
    const int margin = 2 * size;
    // A message longer than the picture is wide even at the smallest size goes
    // on in the rows below it, broken at blanks, so that none of it is cut off
    // at the picture's edge.
    const int columns = std::max(1, (place.width - margin - 2 * size) / (kGlyphWidth * size));
    std::vector<std::string> rows;
    for (const std::string& text : texts) {
      for (std::string& row : vanto::wrapAtBlanks(text, static_cast<std::size_t>(columns))) {
        rows.push_back(std::move(row));
      }
    }
    int top = place.y + place.height - lineHeight * static_cast<int>(rows.size()) - margin;
    for (const std::string& text : rows) {
      const int left = place.x + margin;
      const int right = std::min(place.x + place.width, target.width);
      const int bandRight =
          std::min(right, left + static_cast<int>(text.size()) * kGlyphWidth * size + 2 * size);
      for (int y = std::max(top, 0); y < std::min(top + lineHeight, target.height); ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.pixels) +
                                             static_cast<std::ptrdiff_t>(y) * target.pitch);
        for (int x = std::max(left, 0); x < bandRight; ++x) row[x] = paper;
        const int glyphRow = (y - top - size) / size;
        if (y - top < size || glyphRow >= kGlyphHeight) continue;
        for (std::size_t i = 0; i < text.size(); ++i) {
          const vanto::Glyph& glyph = vanto::kFont[static_cast<std::uint8_t>(text[i])];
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

 private:
  const std::vector<std::string>& messages_;
  int frameHeight_;
  const SDL_PixelFormat* format_;
};

}  // namespace

void WindowView::show(const PictureLayers& layers, const std::vector<std::string>& messages) {
  const Picture& picture = layers.under;
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return;
  window_.fitTo({picture.width, picture.height});
  // The whole window after a change of its own, of the frame or of the
  // messages over the picture; else only the part of the game's picture that
  // changed since the last show, as the surface keeps what it was given. An
  // unchanged picture asks nothing of the display.
  PictureLayers shown = layers;
  shown.game = layerOf(layers);
  const GameLayer& layer = shown.game;
  const PictureChanges* changes = layer.changes;
  const bool known = changes && changes->rowMarks.size() == static_cast<std::size_t>(layer.height);
  const bool whole = window_.owesWhole() || !known || !sameLayout(layer, shownLayer_) ||
                     !messages.empty() || hadMessages_ ||
                     shownMarks_.size() != changes->rowMarks.size();
  int top = layer.height, bottom = -1;
  int left = 0, right = layer.width - 1;  // the columns that changed, in the game's pixels
  if (whole) {
    if (known) {
      shownMarks_ = changes->rowMarks;
      shownSerial_ = changes->serial;
    } else {
      shownMarks_.clear();
    }
    shownLayer_ = layer;
  } else {
    // The picture shown last is the same one: nothing to draw.
    if (changes->serial == shownSerial_) return;
    // A row whose mark is the one shown has not changed since. The columns
    // that changed are known where the picture was compared with the one
    // shown; else the changed rows are drawn whole.
    changedRows_.assign(static_cast<std::size_t>(layer.height), false);
    for (int y = 0; y < layer.height; ++y) {
      const std::size_t row = static_cast<std::size_t>(y);
      if (changes->rowMarks[row] == shownMarks_[row]) continue;
      shownMarks_[row] = changes->rowMarks[row];
      changedRows_[row] = true;
      top = std::min(top, y);
      bottom = y;
    }
    if (changes->after == shownSerial_) {
      left = changes->left;
      right = changes->right;
    }
    shownSerial_ = changes->serial;
    if (bottom < 0) return;
  }
  // A picture that cannot be drawn now is drawn whole the next time.
  const SDL_PixelFormat* format = window_.surfaceFormat();
  if (!format) {
    window_.invalidate();
    return;
  }
  hadMessages_ = !messages.empty();
  RowsToShow rows(shown, whole ? nullptr : &changedRows_, format);
  MessagesOver over(messages, picture.height, format);
  window_.show(rows,
               whole ? std::nullopt
                     : std::optional<media::PixelRect>(
                           {layer.x + left, layer.y + top, right - left + 1, bottom - top + 1}),
               &over);
}

}  // namespace nirk::player
