#include "bridge/desktop.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace nirk {
namespace {

// libX11 and libXrandr are opened only here, when a run needs the desktop's
// area: linked into the bridge, they would be loaded at every start of it,
// also when the command line names the video mode.
class SharedLibrary {
 public:
  explicit SharedLibrary(const char* name) : handle_(dlopen(name, RTLD_LAZY | RTLD_LOCAL)) {}
  ~SharedLibrary() {
    if (handle_) dlclose(handle_);
  }
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The function `name` of the library, or null when the library or the
  // function is missing.
  template <typename Function>
  Function* function(const char* name) const {
    return handle_ ? reinterpret_cast<Function*>(dlsym(handle_, name)) : nullptr;
  }

 private:
  void* handle_;
};

struct Area {
  long x = 0;
  long y = 0;
  long width = 0;
  long height = 0;
};

Area overlap(const Area& a, const Area& b) {
  const long left = std::max(a.x, b.x);
  const long top = std::max(a.y, b.y);
  const long right = std::min(a.x + a.width, b.x + b.width);
  const long bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

// The first display's place on the screen: the primary monitor RandR knows of,
// else its first, else the whole screen.
Area firstDisplay(const SharedLibrary& randr, Display* display, Window root) {
  const int screen = DefaultScreen(display);
  Area whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  auto* getMonitors = randr.function<decltype(XRRGetMonitors)>("XRRGetMonitors");
  auto* freeMonitors = randr.function<decltype(XRRFreeMonitors)>("XRRFreeMonitors");
  auto* queryExtension = randr.function<decltype(XRRQueryExtension)>("XRRQueryExtension");
  int eventBase = 0;
  int errorBase = 0;
  if (!getMonitors || !freeMonitors || !queryExtension ||
      !queryExtension(display, &eventBase, &errorBase))
    return whole;
  int count = 0;
  XRRMonitorInfo* monitors = getMonitors(display, root, True, &count);
  if (!monitors) return whole;
  if (count > 0) {
    const XRRMonitorInfo* chosen = &monitors[0];
    for (int i = 0; i < count; ++i) {
      if (monitors[i].primary) {
        chosen = &monitors[i];
        break;
      }
    }
    whole = {chosen->x, chosen->y, chosen->width, chosen->height};
  }
  freeMonitors(monitors);
  return whole;
}

// The window manager's work area (the desktop without its panels and docks),
// as it sets it on the root window; nothing when no window manager does.
std::optional<Area> workArea(const SharedLibrary& x11, Display* display, Window root) {
  auto* internAtom = x11.function<decltype(XInternAtom)>("XInternAtom");
  auto* getProperty = x11.function<decltype(XGetWindowProperty)>("XGetWindowProperty");
  auto* freeData = x11.function<decltype(XFree)>("XFree");
  if (!internAtom || !getProperty || !freeData) return std::nullopt;
  const Atom property = internAtom(display, "_NET_WORKAREA", True);
  if (property == None) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::optional<Area> area;
  if (getProperty(display, root, property, 0, 4, False, XA_CARDINAL, &type, &format, &items, &left,
                  &data) == Success &&
      data && format == 32 && items >= 4) {
    // Format 32 properties come as longs, whatever their width.
    const long* values = reinterpret_cast<const long*>(data);
    area = Area{values[0], values[1], values[2], values[3]};
  }
  if (data) freeData(data);
  return area;
}

}  // namespace

std::optional<DesktopArea> usableDesktopArea() {
  // Only an X display is asked; without one (no desktop, or a Wayland one
  // without its X server) the scale stays the one for an unknown desktop.
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return std::nullopt;
  // Both stay open until the display is closed: libXrandr leaves its own
  // cleanup to be run then.
  SharedLibrary x11("libX11.so.6");
  SharedLibrary randr("libXrandr.so.2");
  auto* openDisplay = x11.function<decltype(XOpenDisplay)>("XOpenDisplay");
  auto* closeDisplay = x11.function<decltype(XCloseDisplay)>("XCloseDisplay");
  if (!openDisplay || !closeDisplay) return std::nullopt;
  Display* display = openDisplay(name);
  if (!display) return std::nullopt;
  const Window root = DefaultRootWindow(display);
  Area usable = firstDisplay(randr, display, root);
  if (const std::optional<Area> work = workArea(x11, display, root)) {
    usable = overlap(usable, *work);
  }
  closeDisplay(display);
  if (usable.width <= 0 || usable.height <= 0) return std::nullopt;
  return DesktopArea{static_cast<int>(usable.width), static_cast<int>(usable.height)};
}

namespace {

std::optional<std::string> fileText(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::optional<std::string> mgbaConfigText() {
  if (std::ifstream("portable.ini")) return fileText("config.ini");
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string folder;
  if (configHome && *configHome) {
    folder = configHome;
  } else if (home && *home) {
    folder = std::string(home) + "/.config";
  } else {
    return std::nullopt;
  }
  return fileText(folder + "/mgba/config.ini");
}

}  // namespace nirk
