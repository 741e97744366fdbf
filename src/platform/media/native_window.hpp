#pragma once
// What the window system itself tells of an SDL window: the descriptor its
// events arrive on, and the size the display server gives the window. SDL takes
// the window's size from what it asked of the display: where no window manager
// answers a request for full screen, it counts the window at the desktop's size
// while the X window keeps its own, in full screen and after it.

#include <optional>

struct SDL_Window;

namespace media {

class NativeWindow {
 public:
  explicit NativeWindow(SDL_Window* window);

  // The file descriptor that becomes readable when the display has events for
  // the window, or -1 where the video driver gives none.
  int eventDescriptor() const { return eventDescriptor_; }

  struct Size {
    int width = 0;
    int height = 0;
  };
  // The window's size in window coordinates as the display server has it;
  // SDL's own where the server cannot be asked.
  Size size() const;

 private:
  SDL_Window* window_;
  int eventDescriptor_ = -1;
  void* x11Display_ = nullptr;  // the X display, when the window is on one
  unsigned long x11Window_ = 0;
};

}  // namespace media
