/*
 * Keeps the X connection and window id when SDL reports an X11 window, so that size() can ask the
 * server; otherwise the descriptor stays -1 and SDL gives the size.
 */
#include "platform/media/native_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

namespace media {

NativeWindow::NativeWindow(SDL_Window* window) : window_(window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the caller's SDL version filled in beforehand.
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

}  // namespace media
