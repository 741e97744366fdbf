/*
 * Asks the X server directly about a window, its pointer and its keys, and falls back on SDL where
 * it can. The constructor settles once whether there is an X display; a null display is what the
 * other methods test before making any Xlib call. The display connection is SDL's own, borrowed
 * and not closed here. Button queries and synthetic releases share one table, which translates
 * between SDL's masks and X's masks and button numbers.
 */
#include "platform/media/native_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

namespace media {

NativeWindow::NativeWindow(SDL_Window* window) : window_(window) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn which layout of the struct the caller was built with, so it
  // must be filled in before the query.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    eventDescriptor_ = ConnectionNumber(info.info.x11.display);
    x11Display_ = info.info.x11.display;
    x11Window_ = info.info.x11.window;
  }
}

NativeWindow::Size NativeWindow::size() const {
  if (x11Display_) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(static_cast<::Display*>(x11Display_), x11Window_, &attributes) &&
        attributes.width > 0 && attributes.height > 0) {
      return {attributes.width, attributes.height};
    }
  }
  Size size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  return size;
}

namespace {

// SDL's buttons 1 to 3 are the X server's.
constexpr struct {
  std::uint32_t sdlMask;
  unsigned int x11Mask;
  unsigned int x11Button;
} kButtons[] = {
    {SDL_BUTTON_LMASK, Button1Mask, Button1},
    {SDL_BUTTON_MMASK, Button2Mask, Button2},
    {SDL_BUTTON_RMASK, Button3Mask, Button3},
};

}  // namespace

std::uint32_t NativeWindow::heldButtons() const {
  if (x11Display_) {
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int state = 0;
    // Fails when the pointer is on another screen of the display; SDL's answer is then used.
    if (XQueryPointer(static_cast<::Display*>(x11Display_), x11Window_, &root, &child, &rootX,
                      &rootY, &x, &y, &state)) {
      std::uint32_t held = 0;
      for (const auto& button : kButtons) {
        if (state & button.x11Mask) held |= button.sdlMask;
      }
      return held;
    }
  }
  return SDL_GetGlobalMouseState(nullptr, nullptr);
}

NativeWindow::HeldKeys NativeWindow::heldKeys() const {
  HeldKeys held;
  if (!x11Display_) return held;
  char keys[32] = {};
  XQueryKeymap(static_cast<::Display*>(x11Display_), keys);
  for (std::size_t code = 0; code < held.size(); ++code) {
    // The server packs eight keys to a byte, lowest bit first: key code 38 is bit 6 of byte 4.
    held[code] = (static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1;
  }
  return held;
}

bool NativeWindow::sendReleases(std::uint32_t sdlMask) const {
  if (!x11Display_) return false;
  auto* display = static_cast<::Display*>(x11Display_);
  XEvent event{};
  XButtonEvent& release = event.xbutton;
  release.type = ButtonRelease;
  release.display = display;
  release.window = x11Window_;
  release.time = CurrentTime;
  release.same_screen = True;
  ::Window child = 0;
  // Besides the coordinates, this fills the modifiers and buttons held now, which the events below
  // carry as their state.
  if (!XQueryPointer(display, x11Window_, &release.root, &child, &release.x_root, &release.y_root,
                     &release.x, &release.y, &release.state)) {
    return false;
  }
  for (const auto& button : kButtons) {
    if (!(sdlMask & button.sdlMask)) continue;
    release.button = button.x11Button;
    release.state |= button.x11Mask;  // a release event carries the state before it
    if (!XSendEvent(display, x11Window_, False, ButtonReleaseMask, &event)) return false;
    // Taken out again so that the next release does not show this button as still held.
    release.state &= ~button.x11Mask;
  }
  // Round the server once, so the releases are there for the next pump.
  XSync(display, False);
  return true;
}

}  // namespace media
