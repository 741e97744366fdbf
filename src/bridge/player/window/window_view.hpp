#pragma once
// The game's window: media's frame window titled with the ROM's own title,
// opened by the window rule for the mode's frame, the frame scaled by the
// largest whole factor that fits the window with black bars around it. A
// picture goes to the window's surface in one pass: the part of the game's
// picture that changed since the last show (its rows that changed, between
// the first and the last column that did), as the core's picture said when
// it was kept, is widened, put over the frame and scaled straight into the
// surface, and only it is sent to the display. The engine's messages show over the
// picture's bottom left corner, in the glyphs of Vanto's own screen.

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/player/game_session.hpp"
#include "platform/media/display.hpp"
#include "platform/media/frame_window.hpp"

namespace nirk::player {

class WindowView {
 public:
  // Throws media::DisplayError when no window can be opened.
  WindowView(const media::Display& display, const std::string& title, media::FrameSize frame);

  // Shows the picture, with `messages` over it. A picture of another
  // size than the last (the Super Game Boy's border makes the frame grow once
  // the game has started) sizes and places the window anew by the rule, unless
  // it is in full screen.
  void show(const PictureLayers& picture, const std::vector<std::string>& messages);
  void toggleFullScreen() { window_.toggleFullScreen(); }
  void setTitle(const std::string& title) { window_.setTitle(title); }
  // The picture's pixels as blocks or as a dot matrix's dots (the media room's
  // scaler draws them), from the next show, which fills the window whole.
  void setPixelLook(media::PixelLook look) { window_.setPixelLook(look); }
  // The whole factor the picture was last shown at (0 before the first show).
  int factor() const { return window_.factor(); }
  // Brings the window to the front and gives it the keyboard.
  void takeFocus() { window_.takeFocus(); }
  // What a window event asks of the window; a repaint it asks for is taken.
  media::WindowEventMeaning handle(const SDL_Event& event) { return window_.handle(event); }

  std::uint32_t id() const { return window_.id(); }
  SDL_Window* sdlWindow() const { return window_.sdlWindow(); }
  int eventDescriptor() const { return window_.eventDescriptor(); }

 private:
  media::FrameWindow window_;
  // The game's picture as last shown: its place, and what its rows were by
  // the marks of the core's picture, to find the rows that changed. The
  // pixels are the core picture's own, never copied here.
  GameLayer shownLayer_;
  std::vector<std::uint64_t> shownMarks_;
  std::uint64_t shownSerial_ = 0;
  std::vector<bool> changedRows_;
  bool hadMessages_ = false;
};

}  // namespace nirk::player
