#pragma once
// The display a program shows its windows on, opened through SDL's video, and
// the texts that name it when it cannot be had.

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/media/frame_scaler.hpp"

namespace media {

// The display could not be opened; what() is the reason, in Portuguese, for the
// user.
struct DisplayError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The display named in the environment: DISPLAY, else WAYLAND_DISPLAY; nothing
// when neither is set.
std::optional<std::string> namedDisplay();
// The same for messages: "(nenhum definido)" when none is named.
std::string displayName();

class Display {
 public:
  // Whether the desktop's screen saver may start while the display is open: a
  // menu that waits for its user allows it, a game in play holds it off.
  enum class ScreenSaver { Allowed, HeldOff };
  // What its windows take from the keyboard: typed text, through the desktop's
  // input method and its compose keys (Vanto's prompts), or keys alone (a
  // game), for which no input method is opened at all.
  enum class Typing { Text, KeysOnly };

  // Opens SDL's video on the display; throws DisplayError where there is none
  // to show a window on. A video driver that shows nothing (offscreen, dummy)
  // is taken only when SDL_VIDEODRIVER names it: tests, and users who mean it.
  explicit Display(ScreenSaver screenSaver, Typing typing = Typing::Text);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The first display's area without panels and docks, when it can be asked.
  std::optional<PixelRect> usableArea() const;
  // The first display's refresh rate, 60 where it does not say.
  int refreshRate() const;
};

}  // namespace media
