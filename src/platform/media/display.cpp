#include "platform/media/display.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/system_reason.hpp"
#include "platform/media/library_chatter.hpp"

namespace media {

namespace {

constexpr int kDefaultRefreshHz = 60;
constexpr const char* kNoneNamed = "(nenhum definido)";

// SDL falls back to a video driver that shows nothing when no display can be
// opened; the program would then run unseen and never end.
bool showsNothing(const char* driver) {
  for (const char* blind : {"offscreen", "dummy", "evdev"}) {
    if (driver && SDL_strcasecmp(driver, blind) == 0) return true;
  }
  return false;
}

bool askedForByName(const char* driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!asked || !driver) return false;
  // SDL takes a list separated by commas.
  std::string list = asked;
  std::size_t from = 0;
  for (;;) {
    std::size_t comma = list.find(',', from);
    std::string name = list.substr(from, comma == std::string::npos ? comma : comma - from);
    if (SDL_strcasecmp(name.c_str(), driver) == 0) return true;
    if (comma == std::string::npos) return false;
    from = comma + 1;
  }
}

// One variable of the environment set while SDL's video starts, and given
// back as it was (set or not) after.
class VariableWhileStarting {
 public:
  VariableWhileStarting(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name_)) was_ = was;
    ::setenv(name_, value, 1);
  }
  ~VariableWhileStarting() {
    if (was_) {
      ::setenv(name_, was_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  VariableWhileStarting(const VariableWhileStarting&) = delete;
  VariableWhileStarting& operator=(const VariableWhileStarting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// SDL opens an X input method as its video starts, in the locale of the
// environment and by its XMODIFIERS: Xlib's own reads the locale's whole table
// of compose keys into memory, half a megabyte, and another is a server to talk
// to. For windows that take keys alone, XMODIFIERS names an input method that
// no server offers, so none opens and SDL reads the keys as they are; and the
// locale is C, whose tables are built into the C library, as none is needed.
// The program's own locale is not touched: SDL sets it back itself.
struct InputMethodForgone {
  VariableWhileStarting modifiers{"XMODIFIERS", "@im=vanto-keys-only"};
  VariableWhileStarting locale{"LC_ALL", "C"};
};

// Opening a display takes several descriptors at once (the libraries SDL
// loads, a connection or two to the server): where the process's limit or the
// system's leaves fewer than that, no display opens however well it is there.
// The errno value of the refusal then, 0 otherwise.
int descriptorsExhausted() {
  constexpr int kADisplaysNeed = 16;
  int probes[kADisplaysNeed];
  int opened = 0;
  int refusal = 0;
  for (; opened < kADisplaysNeed; ++opened) {
    probes[opened] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probes[opened] < 0) {
      refusal = errno == EMFILE || errno == ENFILE ? errno : 0;
      break;
    }
  }
  for (int i = 0; i < opened; ++i) ::close(probes[i]);
  return refusal;
}

}  // namespace

std::optional<std::string> namedDisplay() {
  if (const char* name = std::getenv("DISPLAY"); name && *name) return name;
  if (const char* name = std::getenv("WAYLAND_DISPLAY"); name && *name) return name;
  return std::nullopt;
}

std::string displayName() {
  return namedDisplay().value_or(kNoneNamed);
}

Display::Display(ScreenSaver screenSaver, Typing typing) {
  // Stop signals are the program's to handle; SDL must not turn them into events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, screenSaver == ScreenSaver::Allowed ? "1" : "0");
  // A window surface goes to the display as it is, not through a GPU texture
  // (the user's SDL_FRAMEBUFFER_ACCELERATION still decides, as a default yields
  // to the environment).
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Only the display the environment names is tried where it names only an X
  // display, so that no other driver's library has its say (the user's
  // SDL_VIDEODRIVER still decides).
  const bool named = namedDisplay().has_value();
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool onlyX = named && !(wayland && *wayland) &&
                     SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
  LibraryChatter chatter;
  const bool failed = [&] {
    std::optional<InputMethodForgone> forgone;
    if (typing == Typing::KeysOnly) forgone.emplace();
    return SDL_InitSubSystem(SDL_INIT_VIDEO) != 0;
  }();
  const std::string reason = failed ? SDL_GetError() : "";
  // What the libraries said explains a named display that failed, after the
  // program's own words; where none is named, those words say it all.
  const std::string said = chatter.release();
  const std::string detail = named && !said.empty() ? "\n" + said : "";
  if (const int exhausted = failed ? descriptorsExhausted() : 0; exhausted != 0) {
    throw DisplayError{"não foi possível abrir o display " + displayName() + ": " +
                       vanto::systemReason(exhausted)};
  }
  // X alone was tried on the program's own choice: its failure is that there is
  // no display there, as when SDL falls back to a driver that shows nothing.
  if (failed && !onlyX) {
    throw DisplayError{"não foi possível abrir o display " + displayName() + ": " + reason +
                       detail};
  }
  const char* driver = failed ? nullptr : SDL_GetCurrentVideoDriver();
  if (failed || (showsNothing(driver) && !askedForByName(driver))) {
    if (!failed) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw DisplayError{
        named ? "não há display: não foi possível abrir o display " + displayName() + detail
              : std::string("não há display: DISPLAY e WAYLAND_DISPLAY não estão definidas")};
  }
}

Display::~Display() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<PixelRect> Display::usableArea() const {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return std::nullopt;
  return PixelRect{usable.x, usable.y, usable.w, usable.h};
}

int Display::refreshRate() const {
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return kDefaultRefreshHz;
}

}  // namespace media
