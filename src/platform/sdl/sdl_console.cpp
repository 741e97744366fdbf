#include "platform/sdl/sdl_console.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <deque>

#include "platform/keys.hpp"
#include "platform/media/sdl_library.hpp"
#include "platform/media/stop_signals.hpp"
#include "platform/media/wall_clock.hpp"
#include "platform/media/window_events.hpp"
#include "platform/sdl/console_pacer.hpp"
#include "platform/sdl/device_arrivals.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_event_pump.hpp"
#include "platform/sdl/sdl_keys.hpp"
#include "platform/sdl/sdl_pointer.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/wake_plan.hpp"
#include "platform/text/utf8.hpp"

namespace vanto {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A blocking wait looks at the stop flag at least this often: a signal handler
// cannot wake SDL's wait itself.
constexpr Clock::duration kLongestWait = 10ms;
// Keys typed faster than the program takes them; more are dropped, as a keyboard
// buffer does.
constexpr std::size_t kKeyBufferLimit = 64;

constexpr int kPromptColour = kLightGrey;

}  // namespace

struct SdlConsole::Parts {
  explicit Parts(const Raster& shown)
      : raster(shown),
        events(
            window, [this](const SDL_Event& event) { handle(event); }, [this] { checkStop(); },
            {media::stop_signals::wakeDescriptor(), arrivals.descriptor()}),
        pointer(
            window, [this] { return pump(); },
            [this](bool quiet) {
              if (quiet) {
                waitForInput(std::nullopt);
              } else {
                present();
              }
            }),
        wakePlan(window.refreshPeriod()),
        pacer(0.0, media::wallSeconds()) {}

  bool pump() { return events.pump(); }

  void checkStop() const {
    if (closeRequested || media::stop_signals::stopRequested()) throw ProgramEnded{0};
  }

  // One pass of a wait for the user (a pointer poll that found nothing new, a
  // wait for a key): shows what is due, then sleeps until input comes or a
  // deadline that something has set (WakePlan), and shows what came.
  void waitForInput(std::optional<Clock::time_point> until) {
    present();
    WakePlan::State state{Clock::now()};
    if (window.owesFrame(raster, touched)) {
      state.frameDue = state.now + window.timeUntilDue();
    }
    state.controllersOpen = pointer.controllersOpen();
    if (std::optional<double> look = tones.nextQuietLookWallSeconds()) {
      state.soundLook = media::wallTimeAt(*look);
    }
    state.until = until;
    const bool came = events.sleepUntilInput(wakePlan.wakeAt(state));
    if (arrivals.take() || came) wakePlan.inputCame(Clock::now());
    present();
  }

  // Shows the raster if it is due; meanwhile a sound device that has gone quiet
  // is let go of.
  void present() {
    window.presentIfDue(raster, touched);
    tones.letGoWhenQuiet(media::wallSeconds());
  }

  // Sleeps while the console clock at `consoleSeconds` is ahead of its pace,
  // showing the raster and handling events meanwhile.
  void keepPace(double consoleSeconds) {
    for (;;) {
      pump();
      present();
      double now = media::wallSeconds();
      double wake =
          pacer.wakeAt(consoleSeconds, now, tones.soundDueWallSeconds(consoleSeconds, now));
      if (wake <= now) return;
      auto untilWake =
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wake - now));
      auto wait = std::min<Clock::duration>({untilWake, window.timeUntilDue(), kLongestWait});
      events.waitForEvent(std::max<Clock::duration>(wait, 100us));
    }
  }

  void handle(const SDL_Event& event) {
    if (window.handle(event) == media::WindowEventMeaning::Close) {
      closeRequested = true;
      return;
    }
    switch (event.type) {
      case SDL_KEYDOWN:
        if (heldSinceChild()) break;
        handleKeyDown(event);
        break;
      case SDL_KEYUP:
        heldSinceChild();
        break;
      case SDL_TEXTINPUT:
        if (heldSinceChild()) break;
        for (char32_t key : utf8::decode(event.text.text, utf8::BadByte::Dropped)) pushKey(key);
        break;
      case SDL_MOUSEMOTION:
        pointer.mouseMoved(event.motion.x, event.motion.y);
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        pointer.gamepadDevice(event);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (!childRunning) pointer.gamepadPressed(event.cbutton.button, event.cbutton.timestamp);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (childRunning) break;
        // While a line is typed, the middle button pastes, as on the desktop.
        if (typing && event.button.button == SDL_BUTTON_MIDDLE) {
          pushKey(keys::kPaste);
          break;
        }
        pointer.buttonPressed(event.button.button, event.button.timestamp);
        break;
      default:
        break;
    }
  }

  // Whether a key that was down when the child ended is still down: until it
  // is let go, its repeats (which SDL takes for new presses, as the first one
  // went to the child's window) and any other key count for nothing, so that
  // Escape held a little long to end a game does not also answer the prompt.
  bool heldSinceChild() {
    if (keysHeldAtHandBack.none()) return false;
    keysHeldAtHandBack &= window.heldKeys();
    return keysHeldAtHandBack.any();
  }

  void handleKeyDown(const SDL_Event& event) {
    SDL_Keycode key = event.key.keysym.sym;
    bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT))) {
      if (!event.key.repeat) window.toggleFullScreen();
      return;
    }
    if (std::optional<char32_t> code = sdl_keys::keyWithoutText(event)) pushKey(*code);
  }

  void pushKey(char32_t key) {
    // Keys meant for a child that ran in the foreground are not ours.
    if (childRunning) return;
    if (keys.size() < kKeyBufferLimit) keys.push_back(key);
  }

  const Raster& raster;
  media::SdlLibrary library;  // first in, last out: SDL itself goes after everything in it
  SdlWindow window;
  SdlTonePlayer tones;
  DeviceArrivals arrivals;
  SdlEventPump events;
  SdlPointer pointer;
  std::deque<char32_t> keys;
  bool closeRequested = false;
  bool childRunning = false;
  bool typing = false;  // a typed line shows its cursor
  // The keys down when the last child ended that are not yet let go of.
  media::NativeWindow::HeldKeys keysHeldAtHandBack;
  // Whether the program may have drawn since the window last looked at the raster.
  bool touched = true;
  WakePlan wakePlan;
  ConsolePacer pacer;
};

SdlConsole::SdlConsole() : RasterConsole(static_cast<ConsoleDevice&>(*this)) {
  media::stop_signals::install();
  parts_ = std::make_unique<Parts>(raster());
  parts_->window.present(raster());
}

SdlConsole::~SdlConsole() = default;

PointerDriver& SdlConsole::pointer() {
  return parts_->pointer;
}

void SdlConsole::presentAndPace(double consoleSeconds) {
  Parts& parts = *parts_;
  parts.touched = true;
  parts.keepPace(consoleSeconds);
}

void SdlConsole::showTypingCursor(std::optional<TypingCursor> cursor) {
  parts_->typing = cursor.has_value();
  parts_->window.setTextCursor(cursor);
}

std::string SdlConsole::clipboardText() {
  if (!SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string copy(text);
  SDL_free(text);
  return copy;
}

// The prompt after a child ends at the right of the bottom row, the one before
// Vanto ends at its left.
void SdlConsole::showKeyPrompt(std::optional<KeyPrompt> prompt) {
  if (!prompt) {
    parts_->window.setOverlayText(std::nullopt);
    return;
  }
  const std::string& text = keyPromptText(*prompt);
  const int column =
      *prompt == KeyPrompt::Continue ? Raster::kColumns + 1 - static_cast<int>(text.size()) : 1;
  parts_->window.setOverlayText(SdlWindow::OverlayText{Raster::kRows, column, kPromptColour, text});
}

std::optional<char32_t> SdlConsole::nextKey(bool wait) {
  Parts& parts = *parts_;
  // A typed line echoes between its key waits, and its cursor follows the echo.
  if (wait) parts.touched = true;
  parts.pump();
  parts.present();
  while (wait && parts.keys.empty()) parts.waitForInput(std::nullopt);
  // A click made while the program waited for typing (the second half of a
  // double click on the mark that opened the prompt) is not a click on what
  // comes after the prompt. A button still held down still counts.
  if (wait) parts.pointer.forgetPresses();
  if (parts.keys.empty()) return std::nullopt;
  char32_t key = parts.keys.front();
  parts.keys.pop_front();
  return key;
}

void SdlConsole::startTone(double atConsoleSeconds, float freqHz, double lengthSeconds) {
  parts_->pump();
  parts_->tones.play(atConsoleSeconds, freqHz, lengthSeconds, media::wallSeconds());
}

void SdlConsole::childStarting() {
  parts_->childRunning = true;
  parts_->tones.close();
  parts_->window.present(raster());
}

void SdlConsole::childRunning() {
  // The child's output is drawn between these calls.
  parts_->touched = true;
  parts_->pump();
  parts_->present();
}

void SdlConsole::childEnded() {
  // No throwing here: this may run while an interrupted child run unwinds. A
  // close or a stop signal that came meanwhile ends the program at the next call.
  Parts& parts = *parts_;
  parts.childRunning = false;
  parts.tones.open();
  parts.window.raise();
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  SDL_FlushEvent(SDL_MOUSEBUTTONDOWN);
  SDL_FlushEvents(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONUP);
  parts.keys.clear();
  parts.keysHeldAtHandBack = parts.window.heldKeys();
  parts.pointer.handedBack();
  parts.touched = true;
}

void SdlConsole::waitForDismissal(double seconds) {
  Parts& parts = *parts_;
  parts.window.present(raster());
  parts.keys.clear();
  parts.pointer.forgetPresses();
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(seconds));
  while (Clock::now() < deadline && parts.keys.empty() && !parts.pointer.hasPress()) {
    parts.waitForInput(deadline);
  }
}

// A press counts once: the screen that comes next does not see it as a click of
// its own.
void SdlConsole::waitForKeyOrClick() {
  Parts& parts = *parts_;
  parts.touched = true;
  parts.pump();
  parts.present();
  while (parts.keys.empty() && !parts.pointer.hasPress()) parts.waitForInput(std::nullopt);
  if (!parts.keys.empty()) parts.keys.pop_front();
  parts.pointer.forgetPresses();
}

}  // namespace vanto
