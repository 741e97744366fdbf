// The game window's loop: events, the refreshes at their pace, the sound, the
// picture and the messages.

#include "bridge/player/window/windowed_play.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "bridge/player/window/window_keys.hpp"
#include "bridge/player/window/window_messages.hpp"
#include "bridge/player/window/window_pads.hpp"
#include "bridge/player/window/window_sound.hpp"
#include "bridge/player/window/window_view.hpp"
#include "platform/media/display.hpp"
#include "platform/media/display_loss.hpp"
#include "platform/media/event_wait.hpp"
#include "platform/media/refresh_pacer.hpp"
#include "platform/media/sdl_library.hpp"
#include "platform/media/sound_device.hpp"
#include "platform/media/stop_signals.hpp"
#include "platform/media/wall_clock.hpp"
#include "platform/media/window_events.hpp"

namespace nirk::player {

namespace {

// The longest wait between two looks at the stop flag: a signal cannot wake
// SDL's wait. While the game plays, the next refresh comes sooner.
constexpr double kLongestWait = 0.05;
// Running ahead, a picture is shown at most this often: more would only cost.
constexpr double kShownAheadEvery = 1.0 / 60;

constexpr const char* kPausedLine = "Pausa (P continua)";
constexpr const char* kNoRewindLine = "Este núcleo não guarda estados: não volta no tempo";
constexpr const char* kRewindEndLine = "Volta no tempo: nada mais antigo guardado";
constexpr const char* kFastLine = "Acelerado (Shift+Tab volta ao normal)";
constexpr const char* kNormalSpeedLine = "Velocidade normal";
constexpr const char* kSoundOffLine = "Som desligado (M liga)";
constexpr const char* kSoundOnLine = "Som ligado";
constexpr const char* kNoSoundLine = "Sem som neste jogo: nada a ligar";
constexpr const char* kDotsOnLine = "Imagem em pontos (L volta aos quadrados)";
constexpr const char* kDotsOffLine = "Imagem em quadrados";
constexpr const char* kDotsTooSmallLine = "A imagem em pontos só aparece da escala 3 em diante";
constexpr const char* kPausedTitle = " (pausa)";

class WindowedPlay {
 public:
  WindowedPlay(WindowedGame& game, const media::Display& display)
      : game_(game),
        view_(display, game.title(), frameOf(game.layers().under)),
        wait_(view_.sdlWindow()),
        pacer_(game.refreshRate(), media::wallSeconds()) {
    if (!game.controllersIgnored()) pads_.emplace();
    if (game.soundOn()) sound_.emplace(game.refreshRate());
  }

  void run() {
    if (sound_ && !sound_->playing()) say(media::SoundDevice::kNoDeviceLine, media::wallSeconds());
    view_.show(game_.layers(), messages_.lines());
    while (!ending_) {
      handleEvents();
      if (ending_ || media::stop_signals::stopRequested()) break;
      const double now = media::wallSeconds();
      const bool ahead = runningAhead();
      if (refreshDue(now, ahead)) refresh(now, ahead);
      if (messages_.expire(now)) toShow_ = true;
      if (toShow_ && (!ahead || now - lastShown_ >= kShownAheadEvery)) {
        view_.show(game_.layers(), messages_.lines());
        lastShown_ = now;
        toShow_ = false;
      }
      if (!ahead || paused_) rest(now);
    }
  }

 private:
  static media::FrameSize frameOf(const Picture& picture) {
    return {std::max(picture.width, 1), std::max(picture.height, 1)};
  }

  bool rewinding() const { return keys_.rewinding() && game_.canRewind(); }
  bool runningAhead() const {
    return !paused_ && !rewinding() && (game_.noDelay() || keys_.fastForward() || fast_);
  }

  bool refreshDue(double now, bool ahead) const {
    if (paused_) return false;
    if (ahead || (sound_ && sound_->priming())) return true;
    return now >= pacer_.due();
  }

  void refresh(double now, bool ahead) {
    const PadState pad = keys_.takeForRefresh() | (pads_ ? pads_->takeForRefresh() : 0);
    // The refreshes that fill the sound queue before the device plays come at
    // once; the grid starts after them.
    if (sound_ && sound_->priming()) pacer_.restart(now);
    if (rewinding()) {
      // Backwards at the game's own pace, a kept state a refresh.
      if (!game_.rewindRefresh() && !rewindEndSaid_) {
        say(kRewindEndLine, now);
        rewindEndSaid_ = true;
      }
    } else {
      game_.runRefresh(pad, now);
      rewindEndSaid_ = false;
    }
    samples_.clear();
    game_.takeSound(samples_);
    if (muted_) std::fill(samples_.begin(), samples_.end(), std::int16_t{0});
    if (sound_) sound_->feed(samples_, ahead);
    pacer_.refreshed(now);
    if (sound_) pacer_.shift(sound_->paceCorrection());
    takeMessages(now);
    if (game_.layers().under.fresh) toShow_ = true;
  }

  // N while paused: one refresh, shown, its sound dropped (the device is
  // paused), and the pause holds.
  void stepWhilePaused(double now) {
    const PadState pad = keys_.takeForRefresh() | (pads_ ? pads_->takeForRefresh() : 0);
    game_.runRefresh(pad, now);
    samples_.clear();
    game_.takeSound(samples_);
    takeMessages(now);
    toShow_ = true;
  }

  // A line of the window's own, on the standard output as the game's are, and
  // in the window.
  void say(const char* line, double now) {
    print(line);
    messages_.add(line, now);
  }
  static void print(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
  }

  void takeMessages(double now) {
    for (const std::string& line : game_.takeMessages()) {
      messages_.add(line, now);
      toShow_ = true;
    }
  }

  // Sleeps until the next refresh is due, an event comes, or a message's time
  // is up; never longer than kLongestWait, so that a stop signal is seen. The
  // events it wakes for are taken at the top of the loop.
  void rest(double now) {
    double until = now + kLongestWait;
    if (!paused_) until = std::min(until, pacer_.due());
    if (!messages_.empty()) until = std::min(until, messages_.nextExpiry());
    wait_.sleep(until - now);
  }

  // The display's events are read once a turn of the loop, and all taken.
  void handleEvents() {
    wait_.pump(media::wallSeconds());
    SDL_Event event;
    while (wait_.next(event)) handle(event);
  }

  void handle(const SDL_Event& event) {
    if (pads_ && pads_->handle(event)) return;
    switch (view_.handle(event)) {
      case media::WindowEventMeaning::Close:
        ending_ = true;
        return;
      case media::WindowEventMeaning::FocusLost:
        keys_.releaseAll();
        return;
      case media::WindowEventMeaning::Uncovered:
        takeFocusOnce();
        toShow_ = true;
        return;
      case media::WindowEventMeaning::Repaint:
        toShow_ = true;
        return;
      case media::WindowEventMeaning::None:
        break;
    }
    switch (event.type) {
      case SDL_KEYDOWN:
        keys_.pressed(event.key.keysym.sym, event.key.keysym.mod);
        if (!event.key.repeat) command(keyMeaning(event.key.keysym.sym, event.key.keysym.mod));
        break;
      case SDL_KEYUP:
        keys_.released(event.key.keysym.sym, event.key.keysym.mod);
        break;
      default:
        break;
    }
  }

  // The game is played at once from the keyboard, also where no window
  // manager gives the new window the focus (the front-end had it): the window
  // takes it once it is on the screen.
  void takeFocusOnce() {
    if (focusTaken_) return;
    focusTaken_ = true;
    view_.takeFocus();
  }

  void command(const KeyMeaning& meaning) {
    const double now = media::wallSeconds();
    if (meaning.rewind && !game_.canRewind()) {
      say(kNoRewindLine, now);
      toShow_ = true;
      return;
    }
    switch (meaning.command) {
      case WindowCommand::None:
        return;
      case WindowCommand::End:
        ending_ = true;
        return;
      case WindowCommand::ToggleFullScreen:
        view_.toggleFullScreen();
        break;
      case WindowCommand::Screenshot:
        game_.saveScreenshot();
        break;
      case WindowCommand::SaveState:
        game_.saveState(meaning.slot);
        break;
      case WindowCommand::LoadState:
        game_.loadState(meaning.slot);
        break;
      case WindowCommand::ToggleFastForward:
        fast_ = !fast_;
        say(fast_ ? kFastLine : kNormalSpeedLine, now);
        if (!fast_) pacer_.restart(now);
        break;
      case WindowCommand::StepRefresh:
        if (paused_) stepWhilePaused(now);
        break;
      case WindowCommand::ToggleSound:
        if (!sound_ || !sound_->playing()) {
          say(kNoSoundLine, now);
          break;
        }
        muted_ = !muted_;
        say(muted_ ? kSoundOffLine : kSoundOnLine, now);
        break;
      case WindowCommand::VolumeDown:
        game_.changeVolume(-1);
        break;
      case WindowCommand::VolumeUp:
        game_.changeVolume(1);
        break;
      case WindowCommand::NextPalette:
        game_.nextPalette();
        break;
      case WindowCommand::ToggleGhosting:
        game_.toggleGhosting();
        break;
      case WindowCommand::ToggleDotMatrix:
        dots_ = !dots_;
        view_.setPixelLook(dots_ ? media::PixelLook::DotMatrix : media::PixelLook::Blocks);
        say(!dots_                                           ? kDotsOffLine
            : view_.factor() >= media::kDotMatrixLeastFactor ? kDotsOnLine
                                                             : kDotsTooSmallLine,
            now);
        break;
      case WindowCommand::TogglePause:
        paused_ = !paused_;
        // The pause line and the title tell it for as long as the pause lasts.
        if (paused_) {
          if (sound_) sound_->pause();
          print(kPausedLine);
          messages_.stand(kPausedLine);
          view_.setTitle(game_.title() + kPausedTitle);
        } else {
          messages_.letGoOfStanding();
          view_.setTitle(game_.title());
          pacer_.restart(now);
        }
        break;
    }
    takeMessages(now);
    toShow_ = true;
  }

  WindowedGame& game_;
  WindowView view_;
  media::EventWait wait_;
  std::optional<ControllerPad> pads_;
  std::optional<WindowSound> sound_;
  KeyboardPad keys_;
  WindowMessages messages_;
  media::RefreshPacer pacer_;
  std::vector<std::int16_t> samples_;
  bool ending_ = false;
  bool paused_ = false;
  bool toShow_ = true;
  bool focusTaken_ = false;
  bool rewindEndSaid_ = false;  // once for each time the way back runs out
  bool fast_ = false;           // Shift+Tab: running ahead until pressed again
  bool muted_ = false;          // M: the sound's samples go as silence
  bool dots_ = false;           // L: the dot-matrix look
  double lastShown_ = 0;
};

// The game whose battery is saved when the display goes; there is only ever one.
WindowedGame* gameOnTheDisplay = nullptr;

// The display is gone with the window: nothing more can be shown or asked of
// it, but the battery can still be saved, and the line says why the game ended.
[[noreturn]] void endOnLostDisplay() {
  std::printf("O display %s foi perdido: o jogo termina\n", media::displayName().c_str());
  std::fflush(stdout);
  if (gameOnTheDisplay != nullptr) gameOnTheDisplay->flushBattery();
  std::fflush(stdout);
  ::_exit(1);
}

}  // namespace

int playGameInWindow(WindowedGame& game) {
  media::stop_signals::install();
  {
    media::SdlLibrary library;
    try {
      const media::Display display(media::Display::ScreenSaver::HeldOff,
                                   media::Display::Typing::KeysOnly);
      gameOnTheDisplay = &game;
      media::onDisplayLost(endOnLostDisplay);
      WindowedPlay play(game, display);
      play.run();
    } catch (const media::DisplayError& error) {
      std::printf("%s\n", error.what());
      std::fflush(stdout);
      game.flushBattery();
      return 1;
    }
  }
  game.flushBattery();
  return game.exitStatus();
}

}  // namespace nirk::player
