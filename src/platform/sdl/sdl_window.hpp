#pragma once
// The window that shows the raster: media's frame window titled "Vanto", the
// 640x480 raster scaled with sharp pixels and centred with black bars around it.
//
// A 16-colour picture needs no GPU: the frame window draws the raster, scaled,
// into SDL's window surface, which SDL hands to the display as shared memory
// (framebuffer acceleration off), and on each look it sends only the rectangle
// that changed. Setting SDL_RENDER_DRIVER (software, opengl, ...) shows it
// through an SDL renderer of that kind instead; SDL_FRAMEBUFFER_ACCELERATION=1
// puts the window surface itself on SDL's accelerated renderer.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console_base/console_device.hpp"
#include "platform/media/display.hpp"
#include "platform/media/frame_scaler.hpp"
#include "platform/media/frame_window.hpp"
#include "platform/raster/raster.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace vanto {

using media::PixelRect;

// The window's frame is the raster.
inline constexpr media::FrameSize kRasterFrame{Raster::kWidth, Raster::kHeight};

class SdlWindow {
 public:
  // Opens the display and the window; throws PlatformError naming the display when
  // there is none.
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows the raster if it changed (or the window needs repainting) and a display
  // refresh has passed since the last look; answers whether it presented.
  // `touched` tells whether the program may have drawn since the last look (when
  // it has not, the raster is compared only now and then); a look clears it.
  bool presentIfDue(const Raster& raster, bool& touched);
  // Whether the window has a frame to show: it needs repainting, or the program
  // drew (`touched`) and the raster is no longer what the window shows. Drawing
  // that changed nothing clears `touched`.
  bool owesFrame(const Raster& raster, bool& touched) const;
  // Shows the raster now, what changed of it or all of it when the window needs
  // repainting.
  void present(const Raster& raster);
  // Time until presentIfDue would look at the raster again.
  std::chrono::nanoseconds timeUntilDue() const;
  // One refresh of the display: the time between two looks at the raster.
  std::chrono::nanoseconds refreshPeriod() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(refresh_);
  }
  // The text cursor of a typed line, drawn over the raster in its cell: an
  // underline, or the lower half of the cell in reverse where typing overwrites;
  // nothing when the program is not reading a line. The raster itself never
  // holds it.
  void setTextCursor(std::optional<TypingCursor> cursor);
  // A line of code page 850 text the window shows over the raster from cell
  // (row, column), each cell on black, without touching the raster.
  struct OverlayText {
    int row;
    int column;
    int colour;
    std::string text;
    bool operator==(const OverlayText&) const = default;
  };
  void setOverlayText(std::optional<OverlayText> overlay);
  // What a window event asks of the window; a repaint it asks for is taken.
  media::WindowEventMeaning handle(const SDL_Event& event) { return frame_.handle(event); }

  void toggleFullScreen();
  // Brings the window to the front and gives it the keyboard focus.
  void raise();

  // Window coordinates to raster pixels, held to the raster's edges.
  void toRaster(int windowX, int windowY, int& rasterX, int& rasterY) const;
  // Moves the system pointer to the centre of a raster pixel.
  void warpTo(int rasterX, int rasterY);

  std::uint32_t id() const;

  // The pointer's buttons held now as the display server has them, in SDL's
  // button mask: what SDL remembers is not what is true once another program's
  // window has had the pointer.
  std::uint32_t heldButtons() {
    talked_ = true;
    return frame_.native().heldButtons();
  }
  // Hands SDL the releases of these buttons (SDL's button mask) that it never
  // heard; the next pump takes them. Answers whether they could be sent.
  bool sendReleases(std::uint32_t sdlMask) {
    talked_ = true;
    return frame_.native().sendReleases(sdlMask);
  }

  // The keys held now as the display server has them (see NativeWindow).
  media::NativeWindow::HeldKeys heldKeys() {
    talked_ = true;
    return frame_.native().heldKeys();
  }

  // The file descriptor that becomes readable when the display has events for
  // the window, or -1 where the video driver gives none.
  int eventDescriptor() const { return frame_.eventDescriptor(); }
  // Whether the window talked to the display since the last call (presenting,
  // moving the pointer, ...): the display library may then hold events already
  // read from the descriptor.
  bool takeTalked() {
    bool talked = talked_;
    talked_ = false;
    return talked;
  }

 private:
  // Whether the next look shows the whole raster, bars and all.
  bool owesWhole() const { return stale_ || frame_.owesWhole(); }
  bool openRenderer();
  // Turns the part of the raster into picture_, with the cursor and overlay over it.
  void compose(const Raster& raster, PixelRect part);
  void showWithRenderer(PixelRect part);

  media::Display display_;  // first in, last out
  media::FrameWindow frame_;
  SDL_Renderer* renderer_ = nullptr;  // null when drawing into the window surface
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint8_t> shown_;          // the raster as last presented
  std::vector<std::uint32_t> picture_;       // what the window shows, 640x480, in colours_
  std::array<std::uint32_t, 16> colours_{};  // the palette in the picture's pixel format
  std::optional<TypingCursor> cursor_;
  std::optional<OverlayText> overlay_;
  bool stale_ = true;  // the next look shows the whole raster
  bool talked_ = true;
  std::chrono::steady_clock::duration refresh_;
  std::chrono::steady_clock::time_point lastLook_;
  std::chrono::steady_clock::time_point lastCompare_;
};

}  // namespace vanto
