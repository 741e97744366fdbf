#pragma once
// Runs the built nirk and reads what it leaves: its lines and exit status, the
// WAV and PNG of a headless run, measured the way a listener or a viewer would.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vanto::testing {

struct NirkRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// `args` after the program's name; `environment` entries ("NAME=value") are
// added to the test's own.
NirkRun runNirk(const std::vector<std::string>& args,
                const std::vector<std::string>& environment = {});

// As runNirk, run by a player without root's rights: by the user nobody
// when the tests run as root, for whom a folder's mode then holds as it does
// for anyone else. Its files must be where that user may reach them.
NirkRun runNirkAsPlayer(const std::vector<std::string>& args,
                        const std::vector<std::string>& environment = {});
// The user id runNirkAsPlayer runs as.
unsigned playerUserId();

// As runNirk, in `workingDirectory` and with `environment` alone, so that
// nothing of the test machine's own environment reaches it.
NirkRun runNirkAlone(const std::filesystem::path& workingDirectory,
                     const std::vector<std::string>& args,
                     const std::vector<std::string>& environment);

// Runs the test helper `name` (tests/helpers/NAME.cpp) with `args`; its
// status is -1 when a signal ended it.
NirkRun runHelper(const std::string& name, const std::vector<std::string>& args);

// As runNirk, with the size of a file nirk writes limited to `blocks` blocks
// of 512 bytes (as `ulimit -f` sets it), and the signal of that limit
// ignored when `ignoreSignal`.
NirkRun runNirkUnderFileSizeLimit(const std::vector<std::string>& args, int blocks,
                                  bool ignoreSignal);

// Writes one of the ROM maker's kinds (tests/helpers/make_test_rom.cpp).
void makeTestRom(const std::filesystem::path& file, const std::string& kind);
// The save's ROM on a cartridge of header type `type` with RAM-size byte `ram`.
void makeCartridgeRom(const std::filesystem::path& file, unsigned type, unsigned ram);

// Whether nirk finds a core on this machine, and a message for a skip.
std::optional<std::string> foundCore();

struct Sound {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> left, right;
};
std::optional<Sound> readWav(const std::filesystem::path& file);

// The level of the sound without its steady part (a core's silence sits at a
// small offset), as a fraction of full scale.
double acLevel(const std::vector<std::int16_t>& samples, std::size_t from = 0);

struct Pitch {
  double hertz = 0;
  double worstDrift = 0;  // in samples: how far any rising crossing is from the steady beat
};
// The tone's pitch from its rising zero crossings after `from`, fitted to a
// straight line, and the worst distance of a crossing from that line: a
// sample dropped or repeated anywhere moves every later crossing by one.
Pitch pitchOf(const std::vector<std::int16_t>& samples, int rate, std::size_t from = 0);

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
std::optional<Picture> readPicture(const std::filesystem::path& file);

}  // namespace vanto::testing
