#pragma once
// The game's window: titled with the ROM's own title, opened at the size and
// place of the media room's window rule for the mode's frame, the frame scaled
// by the largest whole factor that fits the window with black bars around it,
// and drawn by the program itself into SDL's window surface, so that it needs
// no GPU. A picture goes to the surface in one pass: the rows of the game's
// picture that changed since the last show, found on the core's own pixels,
// are widened, put over the frame and scaled straight into the surface, and
// only they are sent to the display. The engine's messages show over the
// picture's bottom left corner.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/player/game_session.hpp"
#include "platform/media/display.hpp"
#include "platform/media/frame_scaler.hpp"
#include "platform/media/native_window.hpp"
#include "platform/media/window_rule.hpp"

struct SDL_Window;

namespace nirk::player {

class WindowView {
 public:
  // Throws media::DisplayError when no window can be opened.
  WindowView(const media::Display& display, const std::string& title, media::FrameSize frame);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  // Shows the picture, with `messages` over it. A picture of another
  // size than the last (the Super Game Boy's border makes the frame grow once
  // the game has started) sizes and places the window anew by the rule, unless
  // it is in full screen.
  void show(const PictureLayers& picture, const std::vector<std::string>& messages);
  void toggleFullScreen();
  void setTitle(const std::string& title);
  // The window was uncovered or resized: the next show fills it whole.
  void invalidate();
  // The picture's pixels as blocks or as a dot matrix's dots (the media room's
  // scaler draws them), from the next show, which fills the window whole.
  void setPixelLook(media::PixelLook look);
  // The whole factor the picture was last shown at (0 before the first show).
  int factor() const { return factor_; }

  std::uint32_t id() const;
  int eventDescriptor() const { return native_->eventDescriptor(); }

 private:
  void drawMessages(std::uint32_t* pixels, int pitch, int width, int height,
                    const media::PixelRect& place, const std::vector<std::string>& messages);

  void fitTo(media::FrameSize frame);

  std::optional<media::PixelRect> usable_;  // the desktop's usable area
  media::FrameSize frame_;
  SDL_Window* window_ = nullptr;
  std::optional<media::NativeWindow> native_;
  // The game's picture as last shown, in its own pixel format and place, to
  // find the rows that changed.
  std::vector<std::uint8_t> shown_;
  GameLayer shownLayer_;
  std::vector<bool> changedRows_;
  // The window's area in the surface's pixels, as last asked of the display.
  int areaWidth_ = 0;
  int areaHeight_ = 0;
  bool stale_ = true;  // the next show fills the whole window
  bool hadMessages_ = false;
  media::PixelLook look_ = media::PixelLook::Blocks;
  int factor_ = 0;
};

}  // namespace nirk::player
