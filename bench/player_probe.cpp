// The player's engine measured per core, without a window: how long a core
// takes to open and load a game, what one core frame costs alone and what a
// whole refresh of nirk costs (core frames, sound path, frame), and the
// memory of a headless run. Prints "NAME VALUE" lines for bench/run.sh.
//
//   player_probe NIRK MAKE_TEST_ROM WORK_DIR        every figure, each core
//   player_probe --load CORE ROM                    (a child) one first load, ms
//   player_probe --frames CORE ROM N                (a child) CPU ms a core frame

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bridge/player/engine/core_locator.hpp"
#include "bridge/player/engine/game_core.hpp"

namespace {

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::vector<std::uint8_t> readRom(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

int costOfFrames(const std::string& core, const std::string& rom, int frames) {
  std::string error;
  auto game = nirk::player::GameCore::open(core, error);
  if (!game || !game->loadGame(rom, readRom(rom), nirk::player::CoreModel::GameBoy, error))
    return 1;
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

struct Child {
  std::string output;
  double cpuMs = 0;
  long maxRssKb = 0;
  double wallMs = 0;
};

Child run(const std::vector<std::string>& args, const std::string& environment = "") {
  int ends[2];
  if (pipe(ends) != 0) std::exit(1);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(ends[1], 1);
    close(ends[0]);
    if (!environment.empty()) putenv(const_cast<char*>(environment.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(ends[1]);
  Child child;
  char buffer[4096];
  ssize_t n;
  while ((n = read(ends[0], buffer, sizeof buffer)) > 0) child.output.append(buffer, n);
  close(ends[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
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
  return std::atof(text.substr(text.find_last_of('\n') + 1).c_str());
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--load") return loadOnce(args[1], args[2]);
  if (args.size() == 4 && args[0] == "--frames")
    return costOfFrames(args[1], args[2], std::atoi(args[3].c_str()));
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: player_probe NIRK MAKE_TEST_ROM WORK_DIR\n");
    return 2;
  }
  const std::string nirk = args[0], work = args[2], rom = work + "/tone.gb";
  run({args[1], rom, "tone"});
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
    const std::string env = "NIRK_CORE_PATH=" + only;

    std::vector<double> loads, starts;
    for (int i = 0; i < 11; ++i) {
      loads.push_back(lastFigure(run({selfPath, "--load", core, rom}).output));
      starts.push_back(run({nirk, "--headless", "0", rom}, env).wallMs);
    }
    const double frameMs = lastFigure(run({selfPath, "--frames", core, rom, "3600"}).output);
    const Child none = run({nirk, "--headless", "0", rom}, env);
    const Child minute = run({nirk, "--headless", "3600", "--wav", work + "/m.wav", rom}, env);
    std::printf("player.%s.load_ms %.2f\n", name.c_str(), median(loads));
    std::printf("player.%s.start_ms %.2f\n", name.c_str(), median(starts));
    std::printf("player.%s.core_frame_ms %.4f\n", name.c_str(), frameMs);
    std::printf("player.%s.refresh_ms %.4f\n", name.c_str(), (minute.cpuMs - none.cpuMs) / 3600);
    std::printf("player.%s.headless_rss_mb %.1f\n", name.c_str(), minute.maxRssKb / 1024.0);
  }
  return 0;
}
