#pragma once
// One window that shows a frame, for Vanto's window and the game's alike:
// opened at the size and place of the window rule for its frame, fitted anew
// by the rule when the frame changes size, the frame placed in the area the
// display server really gives the window (see NativeWindow) at the largest
// whole factor with black bars around it, and full screen on and off.
//
// A picture needs no GPU: the window draws the frame itself, scaled, into SDL's
// window surface, which SDL hands to the display as shared memory, in one pass
// (the rows asked of the caller go straight into the surface), and sends only
// the rectangle that changed.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/media/display.hpp"
#include "platform/media/frame_scaler.hpp"
#include "platform/media/frame_size.hpp"
#include "platform/media/native_window.hpp"
#include "platform/media/window_events.hpp"
#include "platform/media/window_rule.hpp"

struct SDL_Window;
struct SDL_PixelFormat;

namespace media {

// Draws over a picture once it is scaled onto the window's surface, where the
// frame lies at `place` (messages, a prompt).
class FrameOverlay {
 public:
  virtual void draw(const ScaleTarget& target, PixelRect place) = 0;

 protected:
  ~FrameOverlay() = default;
};

class FrameWindow {
 public:
  struct Opening {
    std::string title;
    FrameSize frame;
    // The window may be made no smaller than its frame divided by this.
    int smallestDivisor = 2;
    // Opened hidden, for its owner to finish it before showOnScreen().
    bool hidden = false;
    // Says what could not be opened, before " no display ...".
    std::string failure = "não foi possível abrir uma janela";
  };

  // Throws DisplayError naming the display when no window can be opened.
  FrameWindow(const Display& display, const Opening& opening);
  ~FrameWindow();
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  // Shows a window opened hidden.
  void showOnScreen();
  // Brings the window to the front and gives it the keyboard.
  void takeFocus();
  void setTitle(const std::string& title);
  void toggleFullScreen();
  bool fullScreen() const;

  // The frame shown from now on; one of another size sizes and places the
  // window anew by the rule, unless it is in full screen.
  void fitTo(FrameSize frame);
  FrameSize frame() const { return frame_; }

  // The window was uncovered or resized: the next show paints it whole, at
  // the window's size of now.
  void invalidate();
  // Whether the next show paints the whole window, bars and all.
  bool owesWhole() const { return stale_; }
  // For a window that paints through a renderer of its own: whether it owes a
  // whole picture, which it now paints.
  bool takeOwedWhole() {
    const bool owed = stale_;
    stale_ = false;
    return owed;
  }
  // The frame's pixels as blocks or as a dot matrix's dots, from the next
  // show, which paints the window whole.
  void setPixelLook(PixelLook look);
  // The whole factor the frame was last shown at (0 before the first show).
  int factor() const { return factor_; }

  // What the event asks of the window; a repaint it asks for is taken here.
  WindowEventMeaning handle(const SDL_Event& event);

  // The window surface's pixel format, where it is one 32-bit pixel a pixel;
  // nothing where the window cannot draw into its surface.
  const SDL_PixelFormat* surfaceFormat() const;
  // 0x00RRGGBB in `format`.
  static std::uint32_t pixelOf(const SDL_PixelFormat* format, std::uint32_t rgb);
  // Whether `format`'s pixels are 0x00RRGGBB themselves.
  static bool isXrgb(const SDL_PixelFormat* format);

  // Puts `part` of the frame (frame pixels; the whole frame when the window
  // owes a whole show, or with none), its rows asked of `rows` in the
  // surface's pixel format, on the window's surface, lets `overlay` draw over
  // it, and sends what was drawn to the display. A picture that cannot be
  // drawn now is drawn whole the next time.
  void show(FrameRows& rows, std::optional<PixelRect> part, FrameOverlay* overlay = nullptr);

  // Where the frame lies in an output of `width` x `height` device pixels
  // that covers the window (its surface, a renderer's output).
  PixelRect placementInOutput(int width, int height) const;
  // Where it lies in window coordinates, where the pointer is read.
  FramePlacement placementInWindow() const;

  // A renderer made for the window may have SDL make its system window anew:
  // the window system is asked of it again.
  void rendererMade();

  std::uint32_t id() const;
  SDL_Window* sdlWindow() const { return window_; }
  // The file descriptor that becomes readable when the display has events for
  // the window, or -1 where the video driver gives none.
  int eventDescriptor() const { return native_->eventDescriptor(); }
  // What the window system itself tells of the window (the pointer's buttons).
  const NativeWindow& native() const { return *native_; }

 private:
  void readArea();

  std::optional<PixelRect> usable_;  // the desktop's usable area
  FrameSize frame_;
  int smallestDivisor_;
  SDL_Window* window_ = nullptr;
  std::optional<NativeWindow> native_;
  // The window's area in window coordinates, as the display server has it.
  int areaWidth_ = 0;
  int areaHeight_ = 0;
  bool stale_ = true;  // the next show paints the whole window
  PixelLook look_ = PixelLook::Blocks;
  int factor_ = 0;
};

}  // namespace media
