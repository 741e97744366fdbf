// How long a key pressed in the game's window takes to reach the core: nirk's
// window plays the joypad echo ROM (its tone on the left while A is held), a
// second connection to the X server sends the window X (A) down and up again
// seven times, and the time from each press to the core frame that is run
// with A held is measured, and to the first refresh whose sound the core made
// with the tone on (the core's own sound comes a frame late). Prints
// "key_to_core_ms.N VALUE" and "key_to_sound_ms.N VALUE" lines, and the
// refresh period, for bench/run.sh.
//
//   key_to_core_probe ROM        (on the display in DISPLAY)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bridge/play_request.hpp"
#include "bridge/player/game_session.hpp"
#include "bridge/player/window/windowed_play.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPresses = 7;

std::atomic<long long> reachedNs{0};  // when A last reached the core, held in a frame
std::atomic<long long> reactedNs{0};  // when the core last began to play the tone
std::atomic<bool> toneOn{false};
bool heldBefore = false;

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// The session, watching the pad it is given and the left channel of each
// refresh's sound; every other call is handed on.
class Watched final : public nirk::player::WindowedGame {
 public:
  explicit Watched(nirk::player::GameSession& game) : game_(game) {}
  void runRefresh(nirk::player::PadState pad, double now) override {
    const bool held = (pad & nirk::player::kPadA) != 0;
    if (held && !heldBefore) reachedNs = nowNs();
    heldBefore = held;
    game_.runRefresh(pad, now);
  }
  void takeSound(std::vector<std::int16_t>& samples) override {
    const std::size_t from = samples.size();
    game_.takeSound(samples);
    // Any of it with the tone: the core may have turned it on late in its frame.
    int loudest = 0;
    for (std::size_t i = from; i + 1 < samples.size(); i += 2) {
      loudest = std::max(loudest, std::abs(int{samples[i]}));
    }
    const bool on = loudest > 1000;
    if (on && !toneOn) reactedNs = nowNs();
    toneOn = on;
  }
  bool canRewind() const override { return game_.canRewind(); }
  void changeVolume(int steps) override { game_.changeVolume(steps); }
  void nextPalette() override { game_.nextPalette(); }
  void toggleGhosting() override { game_.toggleGhosting(); }
  bool rewindRefresh() override { return game_.rewindRefresh(); }
  nirk::player::Picture picture() const override { return game_.picture(); }
  double refreshRate() const override { return game_.refreshRate(); }
  bool noDelay() const override { return game_.noDelay(); }
  bool soundOn() const override { return game_.soundOn(); }
  bool controllersIgnored() const override { return game_.controllersIgnored(); }
  std::string title() const override { return game_.title(); }
  bool saveState(int slot) override { return game_.saveState(slot); }
  bool loadState(int slot) override { return game_.loadState(slot); }
  bool saveScreenshot() override { return game_.saveScreenshot(); }
  void flushBattery() override { game_.flushBattery(); }
  std::vector<std::string> takeMessages() override { return game_.takeMessages(); }
  int exitStatus() const override { return game_.exitStatus(); }

 private:
  nirk::player::GameSession& game_;
};

Window findByName(Display* display, Window under, const char* name) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* title = nullptr;
    if (XFetchName(display, children[i], &title) && title) {
      if (std::strcmp(title, name) == 0) found = children[i];
      XFree(title);
    }
    if (!found) found = findByName(display, children[i], name);
  }
  if (children) XFree(children);
  return found;
}

void sendKey(Display* display, Window window, KeySym symbol, bool down) {
  XKeyEvent key{};
  key.type = down ? KeyPress : KeyRelease;
  key.display = display;
  key.window = window;
  key.root = DefaultRootWindow(display);
  key.time = CurrentTime;
  key.same_screen = True;
  key.keycode = XKeysymToKeycode(display, symbol);
  XSendEvent(display, window, True, down ? KeyPressMask : KeyReleaseMask,
             reinterpret_cast<XEvent*>(&key));
  XFlush(display);
}

bool waitFor(bool on, long long sinceNs) {
  for (int i = 0; i < 2000; ++i) {
    if (toneOn == on && (!on || reactedNs > sinceNs)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// The presses, from a connection of their own.
void press(const std::string& title, double refreshMs) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  Window window = 0;
  for (int i = 0; i < 500 && !window; ++i) {
    window = findByName(display, DefaultRootWindow(display), title.c_str());
    if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past the game's start
  for (int n = 1; window && n <= kPresses; ++n) {
    // Pressed at a different point of each refresh.
    std::this_thread::sleep_for(std::chrono::microseconds(200000 + n * 2371));
    const long long pressed = nowNs();
    sendKey(display, window, XK_x, true);
    if (!waitFor(true, pressed)) break;
    std::printf("key_to_core_ms.%d %.2f\n", n, (reachedNs - pressed) / 1e6);
    std::printf("key_to_sound_ms.%d %.2f\n", n, (reactedNs - pressed) / 1e6);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sendKey(display, window, XK_x, false);
    if (!waitFor(false, 0)) break;
  }
  std::printf("refresh_ms %.2f\n", refreshMs);
  std::fflush(stdout);
  if (window) sendKey(display, window, XK_Escape, true);
  XCloseDisplay(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: key_to_core_probe ROM\n");
    return 2;
  }
  XInitThreads();
  nirk::PlayRequest request = nirk::readPlayRequest({argv[1]});
  nirk::player::Opening opening = nirk::player::GameSession::open(request);
  if (!opening.session) {
    std::fprintf(stderr, "%s\n", opening.error.c_str());
    return 1;
  }
  Watched watched(*opening.session);
  std::thread presser(press, watched.title(), 1000.0 / watched.refreshRate());
  const int status = nirk::player::playGameInWindow(watched);
  presser.join();
  return status;
}
