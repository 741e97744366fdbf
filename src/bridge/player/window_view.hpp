#pragma once
// The game's window: titled with the ROM's own title, opened at the size and
// place of the media room's window rule for the mode's frame, the frame scaled
// by the largest whole factor that fits the window with black bars around it,
// and drawn by the program itself into SDL's window surface, so that it needs
// no GPU. The engine's messages show over the picture's bottom left corner.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/player/game_session.hpp"
#include "platform/media/display.hpp"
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

  // Shows the picture, with `messages` over it; fills the whole window, bars
  // and all, as a game's frame costs little to scale.
  void show(const Picture& picture, const std::vector<std::string>& messages);
  void toggleFullScreen();

  std::uint32_t id() const;
  int eventDescriptor() const { return native_->eventDescriptor(); }

 private:
  void drawMessages(std::uint32_t* pixels, int pitch, int width, int height,
                    const media::PixelRect& place, const std::vector<std::string>& messages);

  SDL_Window* window_ = nullptr;
  std::optional<media::NativeWindow> native_;
  std::vector<std::uint32_t> converted_;  // the picture in the surface's own pixel format
};

}  // namespace nirk::player
