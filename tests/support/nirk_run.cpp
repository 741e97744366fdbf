/*
 * Runs programs as child processes and turns the WAV and PNG files they leave into samples and
 * pixels to measure. The run functions end in runProgram and differ in the program started, the
 * words put before the arguments, the environment and the working directory. The file readers
 * answer nothing for a file they cannot take, while the ROM makers fail the test. The measurements
 * work on one channel's samples at a time, as readWav splits them.
 */
#include "support/nirk_run.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "bridge/player/engine/core_locator.hpp"

extern char** environ;

namespace vanto::testing {
namespace {

// The pointers lead into the strings of `words`, which must outlive the result and stay unchanged
// meanwhile. The null at the end marks where an argument or environment array stops.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& w : words) pointers.push_back(w.data());
  pointers.push_back(nullptr);
  return pointers;
}

// With `inherit`, `environment` is added to the test's own; without, it is all
// the program gets. An empty `workingDirectory` is the test's own.
NirkRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, bool inherit = true,
                   const std::filesystem::path& workingDirectory = {}) {
  int pipeEnds[2];
  // Nothing is started without a pipe, and the default result carries status -1.
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both streams go to the same pipe end, so their text is gathered in the order it was written.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  if (!workingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv = pointersTo(words);
  std::vector<std::string> entries;
  // A variable given replaces the test's own of that name.
  const auto given = [&environment](const std::string& entry) {
    // The name keeps its '=', so a given HOME=/x replaces HOME=/root but leaves HOMEPAGE=y alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (const std::string& e : environment) {
      if (e.starts_with(name)) return true;
    }
    return false;
  };
  for (char** e = environ; inherit && *e; ++e) {
    if (!given(*e)) entries.emplace_back(*e);
  }
  entries.insert(entries.end(), environment.begin(), environment.end());
  std::vector<char*> env = pointersTo(entries);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go before the reading starts: while it is open, read
  // never reports the end of the output.
  close(pipeEnds[1]);
  NirkRun result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
  close(pipeEnds[0]);
  // After a failed spawn there is no child to wait for; the status stays -1.
  if (error != 0) return result;
  int status = 0;
  // Waiting comes after the output is drained, since a child blocked on a full pipe would never
  // exit.
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Goes from the highest byte down: 44 AC 00 00 gives 0xAC44, which is 44100. The cast stops bytes
// from 0x80 up being sign-extended. The caller makes sure that `size` bytes exist from `at`.
std::uint32_t little(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

NirkRun runNirk(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  return runProgram(NIRK_BRIDGE_PATH, args, environment);
}

unsigned playerUserId() {
  // Has to agree with the user id that runNirkAsPlayer hands to setpriv.
  return geteuid() == 0 ? 65534 : geteuid();
}

NirkRun runNirkAsPlayer(const std::vector<std::string>& args,
                        const std::vector<std::string>& environment) {
  if (geteuid() != 0) return runNirk(args, environment);
  // Changing user takes root's rights, hence the early return above for anyone else. The "--" ends
  // setpriv's own options, so that nirk's arguments are not taken for them.
  std::vector<std::string> words = {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                    NIRK_BRIDGE_PATH};
  words.insert(words.end(), args.begin(), args.end());
  return runProgram("/usr/bin/setpriv", words, environment);
}

NirkRun runNirkAlone(const std::filesystem::path& workingDirectory,
                     const std::vector<std::string>& args,
                     const std::vector<std::string>& environment) {
  return runProgram(NIRK_BRIDGE_PATH, args, environment, false, workingDirectory);
}

NirkRun runHelper(const std::string& name, const std::vector<std::string>& args) {
  return runProgram(VANTO_BINARY_DIR "/test-helpers/" + name, args, {});
}

NirkRun runNirkUnderFileSizeLimit(const std::vector<std::string>& args, int blocks,
                                  bool ignoreSignal) {
  // The limit and the signal's disposition are set as a user's shell sets
  // them, and carry over to nirk through exec.
  const std::string script = "ulimit -f " + std::to_string(blocks) +
                             (ignoreSignal ? "; trap '' XFSZ" : "") + "; exec \"$0\" \"$@\"";
  // The shell takes the word after the script as $0 and the rest as "$@", so paths and arguments
  // with spaces need no quoting in the script itself.
  std::vector<std::string> words = {"-c", script, NIRK_BRIDGE_PATH};
  words.insert(words.end(), args.begin(), args.end());
  return runProgram("/bin/sh", words, {});
}

void makeTestRom(const std::filesystem::path& file, const std::string& kind) {
  const NirkRun made =
      runProgram(VANTO_BINARY_DIR "/test-helpers/make_test_rom", {file.string(), kind}, {});
  // A failed ASSERT_EQ leaves only this function; the calling test runs on unless it checks for
  // the failure.
  ASSERT_EQ(made.status, 0) << made.output;
}

void makeCartridgeRom(const std::filesystem::path& file, unsigned type, unsigned ram) {
  // The helper takes both bytes as hexadecimal text: type 3 is passed as 0x03.
  char hex[2][8];
  std::snprintf(hex[0], sizeof hex[0], "0x%02X", type);
  std::snprintf(hex[1], sizeof hex[1], "0x%02X", ram);
  const NirkRun made = runProgram(VANTO_BINARY_DIR "/test-helpers/make_test_rom",
                                  {file.string(), "cartridge", hex[0], hex[1]}, {});
  ASSERT_EQ(made.status, 0) << made.output;
}

std::optional<std::string> foundCore() {
  return nirk::player::locateCore(nirk::player::coreFolders());
}

std::optional<Sound> readWav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Accepts one layout only: a 44-byte header with "data" at offset 36, format 1 (PCM) and 16-bit
  // samples. The length is tested first, so the header reads that follow stay inside the string.
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0 ||
      bytes.compare(36, 4, "data") != 0 || little(bytes, 20, 2) != 1 ||
      little(bytes, 34, 2) != 16) {
    return std::nullopt;
  }
  Sound sound;
  sound.channels = static_cast<int>(little(bytes, 22, 2));
  sound.rate = static_cast<int>(little(bytes, 24, 4));
  const std::uint32_t size = little(bytes, 40, 4);
  // The declared size must equal what follows the header, so a truncated file or one with further
  // chunks is refused. Two channels make each frame 4 bytes, the step of the loop below.
  if (sound.channels != 2 || size != bytes.size() - 44) return std::nullopt;
  for (std::size_t at = 44; at + 4 <= bytes.size(); at += 4) {
    sound.left.push_back(static_cast<std::int16_t>(little(bytes, at, 2)));
    sound.right.push_back(static_cast<std::int16_t>(little(bytes, at + 2, 2)));
  }
  return sound;
}

// Root mean square around the mean rather than around zero. Samples alternating between 900 and
// 1100 have mean 1000 and deviation 100, so the level is about 0.003; a constant offset gives 0.
double acLevel(const std::vector<std::int16_t>& samples, std::size_t from) {
  if (samples.size() <= from) return 0;
  double sum = 0, squares = 0;
  for (std::size_t i = from; i < samples.size(); ++i) sum += samples[i];
  const double mean = sum / static_cast<double>(samples.size() - from);
  for (std::size_t i = from; i < samples.size(); ++i)
    squares += (samples[i] - mean) * (samples[i] - mean);
  return std::sqrt(squares / static_cast<double>(samples.size() - from)) / 32768.0;
}

Pitch pitchOf(const std::vector<std::int16_t>& samples, int rate, std::size_t from) {
  double sum = 0;
  for (std::size_t i = from; i < samples.size(); ++i) sum += samples[i];
  const double mean = sum / static_cast<double>(samples.size() - from);
  std::vector<double> crossings;
  for (std::size_t i = from; i + 1 < samples.size(); ++i) {
    const double a = samples[i] - mean, b = samples[i + 1] - mean;
    // Interpolates between the two samples for a position finer than one sample: a = -100 and b =
    // 300 put the crossing 0.25 after i. As a is below zero and b is not, the divisor cannot be
    // zero.
    if (a < 0 && b >= 0) crossings.push_back(static_cast<double>(i) + a / (a - b));
  }
  Pitch pitch;
  const std::size_t n = crossings.size();
  // Two crossings fit a line exactly and would show no drift, so fewer than three leave the result
  // at zero.
  if (n < 3) return pitch;
  double sn = 0, st = 0, snn = 0, snt = 0;
  for (std::size_t k = 0; k < n; ++k) {
    sn += static_cast<double>(k);
    st += crossings[k];
    snn += static_cast<double>(k) * static_cast<double>(k);
    snt += static_cast<double>(k) * crossings[k];
  }
  // Least-squares slope of crossing position over crossing number, which is the period in samples.
  // Crossings 100 samples apart at a rate of 44100 give 441 Hz.
  const double period = (n * snt - sn * st) / (n * snn - sn * sn);
  const double start = (st - period * sn) / static_cast<double>(n);
  for (std::size_t k = 0; k < n; ++k) {
    pitch.worstDrift = std::max(pitch.worstDrift, std::abs(crossings[k] - (start + period * k)));
  }
  pitch.hertz = rate / period;
  return pitch;
}

std::optional<Picture> readPicture(const std::filesystem::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return std::nullopt;
  // Set between the two libpng calls, this makes it convert to three bytes a pixel. PNG_IMAGE_SIZE
  // depends on it, so the buffer is sized afterwards.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  Picture picture;
  picture.width = static_cast<int>(png.width);
  picture.height = static_cast<int>(png.height);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // Packs the bytes FF 80 00 as 0x00FF8000.
    picture.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
                             rgb[i + 2]);
  }
  return picture;
}

}  // namespace vanto::testing
