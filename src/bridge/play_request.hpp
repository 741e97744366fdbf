#pragma once
// Nirk's command line read into what it asks for: the ROM argument first, then
// Nirk's switches with their values checked. Pure: no files, no processes.

#include <optional>
#include <string>
#include <vector>

namespace nirk {

enum class StereoMode { Stereo, Mono, Swapped };

struct PlayRequest {
  std::string rom;  // the ROM argument as given (a file or a pattern), "" for none

  bool soundOff = false;  // -sound 0
  StereoMode stereo = StereoMode::Stereo;
  int volume = 10;              // -volume, tenths of unity gain
  int videoMode = 0;            // -video 1..5; 0 when not given
  std::string background;       // -background, the file as typed
  int refreshRate = 60;         // -ifreq, Hz
  int vblankPeriod = 69905;     // -vp, cycles between VBLANK interrupts
  int refreshPeriod = 0;        // -up: a picture every N-th refresh (0 and 1: every one)
  std::string cheats;           // -cheat, the codes joined by '+'
  bool noDelay = false;         // -nodelay
  bool noChecksum = false;      // -nocrc
  bool noJoystick = false;      // -nojoy
  bool noSuperGameBoy = false;  // -nosgb
  bool noColour = false;        // -nocgb

  // The switches given that this player has no effect for (-csw, -2p,
  // -2pk), each once, in the order given.
  std::vector<std::string> withoutEffect;

  // Unknown switches, missing and bad values, each a line for the player. A
  // bad value leaves the switch's default.
  std::vector<std::string> problems;
};

// `args` are nirk's arguments without the program name and without nirk's own
// (--headless and the rest).
PlayRequest readPlayRequest(const std::vector<std::string>& args);

// Nirk's switches, in the order the front-end writes them.
std::vector<std::string> nirkSwitchNames();

// The switches' part of `nirk --help`, a line each (some share one).
std::string switchHelp();

// The real machine's clock, cycles a second.
inline constexpr double kMachineClock = 4194304.0;

// The game clock's speed against the real machine's: ifreq x vp / kMachineClock.
double gameSpeed(const PlayRequest& request);

}  // namespace nirk
