// The way back's cost, without a window: the same game played for the whole
// 30 s the ring keeps and a second more, once keeping its states and once not,
// side by side in processes of their own. Prints "NAME VALUE" lines for
// bench/run.sh: the CPU with the ring against without, the memory it adds and
// the bytes it holds, and a step of the way back's CPU, on the whole way and
// at its dearest, against a refresh's without the ring, for each core
// (NIRK_CORE_PATH names a folder with that core alone).
//
//   rewind_probe MAKE_TEST_ROM WORK_DIR       both runs, the figures
//   rewind_probe --play ROM on|off            (a child) one run

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bridge/play_request.hpp"
#include "bridge/player/engine/core_locator.hpp"
#include "bridge/player/game_session.hpp"
#include "child_figures.hpp"

namespace {

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int play(const std::string& rom, bool kept) {
  nirk::player::Opening opening = nirk::player::GameSession::open(nirk::readPlayRequest({rom}));
  if (!opening.session) {
    std::fprintf(stderr, "%s\n", opening.error.c_str());
    return 1;
  }
  nirk::player::GameSession& game = *opening.session;
  game.keepRewind(kept);
  const int refreshes =
      static_cast<int>(std::ceil((nirk::player::kRewindSeconds + 1) * game.refreshRate()));
  std::vector<std::int16_t> sound;
  const double start = cpuMs();
  for (int i = 0; i < refreshes; ++i) {
    game.runRefresh(0, i / game.refreshRate());
    sound.clear();
    game.takeSound(sound);
    game.takeMessages();
  }
  const double cpu = cpuMs() - start;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("cpu_ms %.3f\nrss_kb %ld\nring_bytes %zu\nrefresh_ms %.4f\n", cpu, usage.ru_maxrss,
              game.rewindBytes(), cpu / refreshes);
  if (kept) {
    // The whole way back, a step a refresh, as the held key runs it; the
    // dearest step is one at a stretch's start, which plays it all again.
    int steps = 0;
    double longest = 0;
    const double back = cpuMs();
    for (double before = back;; ++steps) {
      const bool stepped = game.rewindRefresh();
      sound.clear();
      game.takeSound(sound);
      const double now = cpuMs();
      if (!stepped) break;
      longest = std::max(longest, now - before);
      before = now;
    }
    if (steps > 0) {
      std::printf("step_ms %.4f\nlongest_step_ms %.4f\n", (cpuMs() - back) / steps, longest);
    }
  }
  return 0;
}

// A child's "NAME VALUE" lines; `coreFolder` is its NIRK_CORE_PATH.
}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--play")
    return play(argv[2], std::string(argv[3]) == "on");
  if (argc != 3) {
    std::fprintf(stderr, "usage: rewind_probe MAKE_TEST_ROM WORK_DIR\n");
    return 2;
  }
  const std::string rom = std::string(argv[2]) + "/rewind-flash.gb";
  if (std::system((std::string(argv[1]) + " " + rom + " flash").c_str()) != 0) return 1;
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return 1;
  self[length] = 0;
  for (const std::string& core : nirk::player::locateCores(nirk::player::coreFolders())) {
    const std::filesystem::path file(core);
    const std::string name = file.filename().string().substr(0, file.filename().string().find('_'));
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / ("core-" + name);
    std::filesystem::create_directories(folder);
    std::error_code error;
    std::filesystem::remove(folder / file.filename(), error);
    std::filesystem::create_symlink(file, folder / file.filename());
    const auto off =
        bench::childFigures({self, "--play", rom, "off"}, {{"NIRK_CORE_PATH", folder.string()}});
    const auto on =
        bench::childFigures({self, "--play", rom, "on"}, {{"NIRK_CORE_PATH", folder.string()}});
    if (!off.count("cpu_ms") || !on.count("cpu_ms")) continue;
    const std::string prefix = "rewind." + name + ".";
    std::printf("%scpu_ratio %.4f\n", prefix.c_str(), on.at("cpu_ms") / off.at("cpu_ms"));
    std::printf("%srss_extra_mb %.3f\n", prefix.c_str(),
                (on.at("rss_kb") - off.at("rss_kb")) / 1024);
    std::printf("%sring_mb %.3f\n", prefix.c_str(), on.at("ring_bytes") / (1024 * 1024));
    std::printf("%soff_ring_mb %.3f\n", prefix.c_str(), off.at("ring_bytes") / (1024 * 1024));
    if (on.count("step_ms") && off.count("refresh_ms")) {
      std::printf("%sstep_ratio %.4f\n", prefix.c_str(), on.at("step_ms") / off.at("refresh_ms"));
      std::printf("%slongest_step_ratio %.4f\n", prefix.c_str(),
                  on.at("longest_step_ms") / off.at("refresh_ms"));
    }
  }
  return 0;
}
