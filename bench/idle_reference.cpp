// The reference for the idle figures: an empty loop. It shows a window and then
// only waits on the display's descriptor, with no time limit, and takes
// whatever events came, as a program waiting for its user at best can: no
// wake-up at all while nothing happens. The benchmarks measure its wake-ups and
// CPU share beside the program's.

#include <X11/Xlib.h>
#include <poll.h>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 640, 480, 0,
                                      WhitePixel(display, screen), WhitePixel(display, screen));
  XSelectInput(display, window, PointerMotionMask | ButtonPressMask | KeyPressMask);
  XMapWindow(display, window);
  XFlush(display);
  pollfd watched{ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    poll(&watched, 1, -1);
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
  }
}
