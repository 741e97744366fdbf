// The player's engine measured per core, without a window: how long a core
// takes to open and load a game, what one core frame costs alone and what a
// whole refresh of nirk costs (core frames, sound path, frame), the memory of
// a headless run, and the floor of a game played in a window: the bare core,
// its pictures and sound dropped, paced to the refresh grid as the window
// paces it. Prints "NAME VALUE" lines for bench/run.sh.
//
//   player_probe NIRK MAKE_TEST_ROM WORK_DIR [S]    every figure, each core; the
//                                                   paced core over S seconds
//                                                   (default 3) after one
//   player_probe --load CORE ROM                    (a child) one first load, ms
//   player_probe --frames CORE ROM N [bare]         (a child) CPU ms a core frame
//                                                   in a tight loop (bare: the
//                                                   pictures and sound dropped)
//   player_probe --paced CORE ROM SETTLE SECONDS    (a child) the bare core, one
//                                                   frame each 1/60 s: % of a
//                                                   core over SECONDS after SETTLE

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridge/player/engine/core_locator.hpp"
#include "bridge/player/engine/game_core.hpp"
#include "child_figures.hpp"

namespace {

// CPU time used so far by this whole process, all its threads together. Only the difference
// between two readings means anything.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The whole file as bytes. A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> readRom(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The clock starts before the core is opened, so the figure covers opening it, reading the ROM and
// loading the game. It runs in a child process, so each measurement starts with no core already
// open.
int loadOnce(const std::string& core, const std::string& rom) {
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  auto game = nirk::player::GameCore::open(core, error);
  if (!game || !game->loadGame(rom, readRom(rom), nirk::player::CoreModel::GameBoy, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f\n", ms);
  return 0;
}

std::unique_ptr<nirk::player::GameCore> openGame(const std::string& core, const std::string& rom) {
  std::string error;
  auto game = nirk::player::GameCore::open(core, error);
  if (!game || !game->loadGame(rom, readRom(rom), nirk::player::CoreModel::GameBoy, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  return game;
}

int costOfFrames(const std::string& core, const std::string& rom, int frames, bool bare) {
  auto game = openGame(core, rom);
  if (!game) return 1;
  game->keepOutput(!bare);
  std::vector<std::int16_t> sound;
  for (int i = 0; i < 60; ++i) game->runFrame(0);  // past the start
  const double start = cpuMs();
  for (int i = 0; i < frames; ++i) {
    game->runFrame(0);
    sound.clear();
    game->takeSound(sound);
  }
  std::printf("%.4f\n", (cpuMs() - start) / frames);
  return 0;
}

// The window's refresh grid: nirk refreshes 60 times a second unless told
// otherwise, and runs one core frame at each.
constexpr double kRefreshRate = 60;

double monotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void sleepUntil(double seconds) {
  timespec t{
      static_cast<time_t>(seconds),
      static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
  }
}

// The bare core on the refresh grid, as a window that shows and plays nothing
// would run it: the CPU share it takes, measured as the window's figures are,
// over `seconds` after `settle`.
int pacedShare(const std::string& core, const std::string& rom, double settle, double seconds) {
  auto game = openGame(core, rom);
  if (!game) return 1;
  game->keepOutput(false);
  std::vector<std::int16_t> sound;
  const double start = monotonicSeconds();
  const long settleFrames = std::lround(settle * kRefreshRate);
  const long frames = settleFrames + std::lround(seconds * kRefreshRate);
  double cpuAtSettle = 0, wallAtSettle = start;
  for (long i = 0; i < frames; ++i) {
    if (i == settleFrames) {
      cpuAtSettle = cpuMs();
      wallAtSettle = monotonicSeconds();
    }
    game->runFrame(0);
    sound.clear();
    game->takeSound(sound);
    sleepUntil(start + static_cast<double>(i + 1) / kRefreshRate);
  }
  const double wall = monotonicSeconds() - wallAtSettle;
  std::printf("%.4f\n", 100.0 * (cpuMs() - cpuAtSettle) / 1e3 / wall);
  return 0;
}

struct Child {
  std::string output;
  double cpuMs = 0;
  long maxRssKb = 0;
  double wallMs = 0;
};

Child run(const std::vector<std::string>& args,
          const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  const auto start = std::chrono::steady_clock::now();
  rusage usage{};
  Child child;
  child.output = bench::childOutput(args, environment, &usage);
  child.wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  child.cpuMs = usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
                usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
  child.maxRssKb = usage.ru_maxrss;
  return child;
}

// The figure a child printed last (a core may print lines of its own first).
double lastFigure(const std::string& output) {
  std::string text = output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // For "hello\n1.250\n" this reads "1.250". With a single line find_last_of gives npos, and npos
  // + 1 wraps to 0, so the whole text is read.
  return std::atof(text.substr(text.find_last_of('\n') + 1).c_str());
}

// Takes a copy because it sorts. Of 11 values it returns index 5, the middle one.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--load") return loadOnce(args[1], args[2]);
  if ((args.size() == 4 || args.size() == 5) && args[0] == "--frames")
    return costOfFrames(args[1], args[2], std::atoi(args[3].c_str()), args.size() == 5);
  if (args.size() == 5 && args[0] == "--paced")
    return pacedShare(args[1], args[2], std::atof(args[3].c_str()), std::atof(args[4].c_str()));
  if (args.size() != 3 && args.size() != 4) {
    std::fprintf(stderr, "usage: player_probe NIRK MAKE_TEST_ROM WORK_DIR [SECONDS]\n");
    return 2;
  }
  const std::string pacedSeconds = args.size() == 4 ? args[3] : "3";
  const std::string nirk = args[0], work = args[2], rom = work + "/tone.gb";
  const std::string flash = work + "/flash.gb";
  run({args[1], rom, "tone"});
  run({args[1], flash, "flash"});
  const std::string self = "/proc/self/exe";
  char selfPath[4096] = {};
  if (readlink(self.c_str(), selfPath, sizeof selfPath - 1) < 0) return 1;
  const std::vector<std::string> folders = nirk::player::coreFolders();
  for (const std::string& file : nirk::player::kCoreFiles) {
    std::string core;
    for (const std::string& folder : folders) {
      if (access((folder + "/" + file).c_str(), R_OK) == 0) {
        core = folder + "/" + file;
        break;
      }
    }
    if (core.empty()) continue;
    const std::string name = file.substr(0, file.find('_'));
    const std::string only = work + "/" + name;
    std::system(("mkdir -p '" + only + "' && ln -sf '" + core + "' '" + only + "/'").c_str());
    const std::vector<std::pair<std::string, std::string>> env{{"NIRK_CORE_PATH", only}};

    std::vector<double> loads, starts;
    for (int i = 0; i < 11; ++i) {
      loads.push_back(lastFigure(run({selfPath, "--load", core, rom}).output));
      starts.push_back(run({nirk, "--headless", "0", rom}, env).wallMs);
    }
    const double frameMs = lastFigure(run({selfPath, "--frames", core, rom, "3600"}).output);
    const double bareMs = lastFigure(run({selfPath, "--frames", core, rom, "3600", "bare"}).output);
    // As long as the window's figures: a second to settle, then the seconds measured.
    const double pacedTone =
        lastFigure(run({selfPath, "--paced", core, rom, "1", pacedSeconds}).output);
    const double pacedFlash =
        lastFigure(run({selfPath, "--paced", core, flash, "1", pacedSeconds}).output);
    const Child none = run({nirk, "--headless", "0", rom}, env);
    const Child minute = run({nirk, "--headless", "3600", "--wav", work + "/m.wav", rom}, env);
    std::printf("player.%s.load_ms %.2f\n", name.c_str(), median(loads));
    std::printf("player.%s.start_ms %.2f\n", name.c_str(), median(starts));
    std::printf("player.%s.core_frame_ms %.4f\n", name.c_str(), frameMs);
    std::printf("player.%s.bare_frame_ms %.4f\n", name.c_str(), bareMs);
    std::printf("player.%s.paced_tone_share %.3f\n", name.c_str(), pacedTone);
    std::printf("player.%s.paced_flash_share %.3f\n", name.c_str(), pacedFlash);
    std::printf("player.%s.refresh_ms %.4f\n", name.c_str(), (minute.cpuMs - none.cpuMs) / 3600);
    std::printf("player.%s.headless_rss_mb %.1f\n", name.c_str(), minute.maxRssKb / 1024.0);
  }
  return 0;
}
