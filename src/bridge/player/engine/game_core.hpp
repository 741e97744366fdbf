#pragma once
// A Game Boy core as the player sees it: our own small interface over the one
// file that speaks the core's API. Only one core is loaded at a time in a
// process (a core keeps its state in globals), so there is at most one GameCore.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bridge/player/engine/core_picture.hpp"

namespace nirk::player {

// Player 1's buttons, one bit each; a PadState is their OR.
enum PadButton : std::uint32_t {
  kPadUp = 1u << 0,
  kPadDown = 1u << 1,
  kPadLeft = 1u << 2,
  kPadRight = 1u << 3,
  kPadA = 1u << 4,
  kPadB = 1u << 5,
  kPadSelect = 1u << 6,
  kPadStart = 1u << 7,
};
using PadState = std::uint32_t;

// The machine the core is to be.
enum class CoreModel { GameBoy, SuperGameBoy, GameBoyColour };

// A picture in 0x00RRGGBB, row after row: a background, the frame shown.
// The player's one pixel type.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

class GameCore {
 public:
  // Opens the core library at `libraryPath`. Nothing, and `error` set, when
  // it cannot be opened or is no core.
  static std::unique_ptr<GameCore> open(const std::string& libraryPath, std::string& error);
  ~GameCore();
  GameCore(const GameCore&) = delete;
  GameCore& operator=(const GameCore&) = delete;

  // The core's own name ("mGBA", "Gambatte").
  std::string name() const;

  // Which models the core can be told to be, by the values its own options
  // declare. Every core can be left to pick.
  bool canBe(CoreModel model) const;

  // Starts the game: `rom` is the file's whole content, `path` its name (a
  // core may look beside it for its own files). `model` is what the core is
  // told to be where it can be told, and the plain Game Boy where it cannot be
  // that model; Super Game Boy borders are shown. On a refusal `error` is the
  // line to show.
  bool loadGame(const std::string& path, const std::vector<std::uint8_t>& rom, CoreModel model,
                std::string& error);

  // One frame of the core with player 1's buttons (PadButton bits) held.
  void runFrame(PadState pad);

  // The core's timing, or the real machine's where the core gives none.
  double framesPerSecond() const;
  double sampleRate() const;

  // The picture of the last frame that drew one.
  const CorePicture& picture() const;

  // Moves the core's sound since the last call, interleaved left and right at
  // sampleRate(), to the end of `samples`.
  void takeSound(std::vector<std::int16_t>& samples);

  // Turns on one cheat code; false when the core refuses it.
  bool addCheat(unsigned index, const std::string& code);

  // One of the core's own options, by its key ("mgba_gb_colors"): the values
  // it allows in the core's order (none for a key it lacks), the one in
  // force, and a new one, which the core takes at its next frame.
  std::vector<std::string> optionValues(const std::string& key) const;
  std::string option(const std::string& key) const;
  bool setOption(const std::string& key, const std::string& value);

  // The machine's whole state, and its return.
  std::vector<std::uint8_t> saveState();
  // The same into `state`, which holds stateSize() bytes: no allocation and
  // no size asked of the core, for a state every few refreshes. False when
  // the core gives none.
  bool saveStateInto(std::span<std::uint8_t> state);
  bool loadState(std::span<const std::uint8_t> state);
  // The size of every state the core makes of this game, asked of the core
  // once.
  std::size_t stateSize() const;

  // The cartridge's battery-backed memory, empty for a game without one.
  std::span<std::uint8_t> batteryMemory();

  // The core's errors since the last call.
  std::vector<std::string> takeLog();

  // Whether the core's pictures and sound are kept, as they are from the
  // start. Dropped, the core runs as it would with nothing to show or play:
  // the floor that what the player adds is measured against.
  void keepOutput(bool kept);

  struct Library;  // the opened library and its entry points

 private:
  explicit GameCore(std::unique_ptr<Library> library);
  std::unique_ptr<Library> library_;
};

}  // namespace nirk::player
