#pragma once
// What the window system itself tells of an SDL window: the descriptor its
// events arrive on, and the size the display server gives the window. SDL takes
// the window's size from what it asked of the display: where no window manager
// answers a request for full screen, it counts the window at the desktop's size
// while the X window keeps its own, in full screen and after it. And the
// pointer's buttons as the server has them: SDL remembers a button as held until
// it hears the release, which it never does when another program's window took
// the keyboard focus meanwhile (SDL then ends the window's hold of the pointer,
// and the release goes to the window under it).

#include <bitset>
#include <cstdint>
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

  // The pointer's buttons held now, as SDL's button mask (SDL_BUTTON_LMASK, ...),
  // as the display server has them; SDL's own where the server cannot be asked.
  std::uint32_t heldButtons() const;
  // Hands SDL the releases of `sdlMask`'s buttons that it never heard, the way
  // the display sends a release, so that what it remembers is true again; the
  // next pump of events takes them. Answers whether they could be sent.
  bool sendReleases(std::uint32_t sdlMask) const;

  // The keys held now as the display server has them, by its key codes; none
  // where the server cannot be asked. SDL learns of a key held down in another
  // program's window only from the presses its repeat sends, each a new press.
  using HeldKeys = std::bitset<256>;
  HeldKeys heldKeys() const;

 private:
  SDL_Window* window_;
  int eventDescriptor_ = -1;
  void* x11Display_ = nullptr;  // the X display, when the window is on one
  unsigned long x11Window_ = 0;
};

}  // namespace media
