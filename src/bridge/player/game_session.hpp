#pragma once
// The game as a front-end drives it: one Game Boy core playing one ROM with
// Nirk's switches applied. The window and the headless run are both built on
// this and on nothing else of the player.
//
// How to drive it:
//
//   nirk::player::Opening opening = nirk::player::GameSession::open(request);
//   if (!opening.session) { print opening.error; return opening.exitStatus; }
//   GameSession& game = *opening.session;
//   // window title: game.title(); sound device only when game.soundOn();
//   // game controllers only when !game.controllersIgnored()
//   every 1 / game.refreshRate() seconds (as fast as possible when game.noDelay()):
//     game.runRefresh(padBits, now);         // player 1's buttons, PadButton bits
//     if (game.picture().fresh) show game.picture();
//     game.takeSound(samples);               // queue them on the device
//     for (const std::string& m : game.takeMessages()) show m for 3 s;
//   keys: game.saveState(n), game.loadState(n), game.saveScreenshot()
//   at every end (Escape, close, SIGTERM, SIGHUP): game.flushBattery(), then
//   return game.exitStatus(). The destructor flushes too, as a last resort.
//
// Every call is made from one thread. Nothing here sleeps or opens a device:
// pacing, the window and the sound card belong to the caller.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bridge/play_request.hpp"
#include "bridge/player/engine/game_core.hpp"

namespace nirk::player {

// The sound the speakers get: interleaved left, right, 16-bit, at this rate.
inline constexpr int kSoundRate = 48000;
inline constexpr int kSoundChannels = 2;

// How far back the game can be run, and the most memory its states take.
inline constexpr double kRewindSeconds = 30;
inline constexpr std::size_t kRewindBudget = 8 * 1024 * 1024;

// What to show: the video mode's whole frame (background and game picture in
// it) as the window shows it at scale 1. The frame grows to hold a picture
// larger than the mode's (the Super Game Boy's 256x224 with its border), so
// its size is known only once the core has drawn: read it at every picture.
struct Picture {
  const std::uint32_t* pixels = nullptr;  // 0x00RRGGBB, row after row, `width` a row
  int width = 0;
  int height = 0;
  bool fresh = false;  // the last runRefresh brought a new picture to show (-up)
  // The pixels from one row to the next where they are not `width`: 0 for a
  // frame of one colour (the black frame of a mode without a background),
  // which keeps one row, and the background's own width for a frame that
  // lies within the background, which is shown where it is kept.
  std::optional<int> stride = std::nullopt;
  int rowStride() const { return stride.value_or(width); }
  const std::uint32_t* row(int y) const {
    return pixels + static_cast<std::ptrdiff_t>(y) * rowStride();
  }
};

// The game's picture as the core drew it, in its own pixel format, and where
// it lies in the frame.
struct GameLayer {
  const std::uint8_t* pixels = nullptr;  // row after row, `pitch` bytes a row
  PixelFormat format = PixelFormat::Xrgb8888;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int x = 0;  // its top left in the frame
  int y = 0;
  // What changed in it, for the window to draw only that; none where that is
  // not known, and every show draws it whole.
  const PictureChanges* changes = nullptr;
};

// The same picture as two layers, put together only where they are shown
// (composeRow in video_frame.hpp): the frame under the game's picture, and the
// game's picture over it.
struct PictureLayers {
  Picture under;   // the frame itself, with the picture's size and freshness
  GameLayer game;  // none (no pixels) where `under` is the whole picture
};

class GameSession;

// The result of opening: a session, or the line that says why there is none
// (in Portuguese, for the player's screen) and the exit status to end with.
struct Opening {
  std::unique_ptr<GameSession> session;
  std::string error;
  int exitStatus = 0;
};

// The game as the window drives it. GameSession is the one the player plays;
// the window's tests drive the window with a game of their own.
class WindowedGame {
 public:
  virtual ~WindowedGame() = default;

  // One refresh of the display: runs the core's frames due at this refresh
  // (none, one or more, after -ifreq and -vp) with `pad` held, and writes the
  // battery save when it changed and a second has passed since the last write.
  // `now` is the caller's clock, in seconds: the window's wall clock, the
  // headless run's game time.
  virtual void runRefresh(PadState pad, double now) = 0;

  // The frame to show; valid until the next runRefresh. Before the first
  // refresh it is the frame with its background and a black game area.
  virtual Picture picture() const = 0;

  // Whether the game can run backwards: the core can keep its whole state.
  virtual bool canRewind() const = 0;

  // One refresh backwards, in place of runRefresh: the game goes back to the
  // refresh before the last one played (or rewound to), showing the picture
  // it showed there, and the refresh's share of sound is silence. Up to kRewindSeconds back;
  // false, with the picture as it was, once no older state is kept.
  virtual bool rewindRefresh() = 0;

  // The same picture in its two layers, as the window draws it; valid until
  // the next runRefresh. A game that has only the whole picture gives it as
  // the one layer.
  virtual PictureLayers layers() const { return {picture(), {}}; }

  // The keys' changes while the game plays, none kept after it: the volume
  // by `steps` of -volume's scale (0 to 15), the core's next Game Boy palette,
  // the LCD's ghosting on or off. Each says how it went through takeMessages().
  virtual void changeVolume(int steps) = 0;
  virtual void nextPalette() = 0;
  virtual void toggleGhosting() = 0;

  // Appends the sound made since the last call (kSoundChannels samples a
  // frame at kSoundRate, after -stereo, -volume and the speed) to `samples`.
  // Every refresh brings exactly its share of 1 / refreshRate() seconds.
  virtual void takeSound(std::vector<std::int16_t>& samples) = 0;

  // Pacing: refreshes a second (-ifreq), and whether to run without waiting
  // for them (-nodelay).
  virtual double refreshRate() const = 0;
  virtual bool noDelay() const = 0;

  virtual bool soundOn() const = 0;             // false with -sound 0: open no device
  virtual bool controllersIgnored() const = 0;  // -nojoy
  virtual std::string title() const = 0;        // the ROM header's title (or file's name)

  // States in slots 1 to 9, files beside the ROM; a loaded state's picture is
  // picture() at once, paused or not. The screenshot is a PNG of picture(),
  // what the window shows, beside the ROM. Each says how it went through
  // takeMessages() and answers whether it worked.
  virtual bool saveState(int slot) = 0;
  virtual bool loadState(int slot) = 0;
  virtual bool saveScreenshot() = 0;

  // Writes the battery save now if the game changed it since the last write.
  // Safe to call at any time and more than once.
  virtual void flushBattery() = 0;

  // The lines said since the last call, oldest first. Each was printed on
  // stdout when it was said; the window shows them for three seconds.
  virtual std::vector<std::string> takeMessages() = 0;

  // What nirk ends with: 0, or 1 when the last battery write failed or the
  // save there was could not be read (and was kept from being written over).
  virtual int exitStatus() const = 0;
};

class GameSession final : public WindowedGame {
 public:
  // Finds the core, reads and checks the ROM, loads it with the switches of
  // `request`, and loads its battery save. Every warning on the way (a switch
  // without effect, a code that does not parse, a bad global checksum) has
  // been printed and waits in takeMessages().
  static Opening open(const PlayRequest& request);

  ~GameSession() override;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  void runRefresh(PadState pad, double now) override;
  bool canRewind() const override;
  bool rewindRefresh() override;
  void changeVolume(int steps) override;
  void nextPalette() override;
  void toggleGhosting() override;
  Picture picture() const override;  // put together when asked for
  PictureLayers layers() const override;
  void takeSound(std::vector<std::int16_t>& samples) override;
  double refreshRate() const override;
  bool noDelay() const override;
  bool soundOn() const override;
  bool controllersIgnored() const override;
  std::string title() const override;
  bool saveState(int slot) override;
  bool loadState(int slot) override;
  bool saveScreenshot() override;
  void flushBattery() override;
  std::vector<std::string> takeMessages() override;
  int exitStatus() const override;

  // Whether refreshes keep their states for the way back (they do from the
  // start; the headless run, which has no way back, and the benchmarks turn
  // it off), and the bytes the kept ones take.
  void keepRewind(bool kept);
  std::size_t rewindBytes() const;

  struct Parts;  // the session's insides, in game_session.cpp

 private:
  void showLoadedState(std::span<const std::uint8_t> state);

  explicit GameSession(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace nirk::player
