// What the program computes on the headless console, where no window or clock
// adds to it: the whole title scene, and the built-in dir over 10,000 ROM names
// drawn to the console. Goal for the dir: at most 1.25 times its floor, the
// same folder read and each file asked for its kind and size.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/program_state.hpp"
#include "core/title_scene.hpp"
#include "platform/headless/headless_console.hpp"

namespace {

namespace fs = std::filesystem;

// A folder of 10,000 ROM files, made once and removed at the end.
class RomFolder {
 public:
  RomFolder()
      : path_(fs::temp_directory_path() / ("vanto-bench-roms-" + std::to_string(getpid()))) {
    fs::create_directories(path_);
    for (int i = 0; i < 10000; ++i) {
      char name[32];
      // Mixed case and both extensions, in no sorted order on disk.
      std::snprintf(name, sizeof name, "%s%05d.%s", i % 3 ? "Game" : "GAME", (i * 7919) % 10000,
                    i % 2 ? "gb" : "GBC");
      std::ofstream(path_ / name) << "x";
    }
  }
  ~RomFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The one folder both the dir and its floor read, so that the two are measured
// over the same entries in the same run.
const RomFolder& romFolder() {
  static const RomFolder folder;
  return folder;
}

// The ROM screen's listing command without its pager, which would wait for keys.
void listTenThousandRoms() {
  static const std::string command = "dir " + romFolder().path().string() + "/*.gb* /on /w";
  vanto::HeadlessConsole console;
  console.setGraphicsMode();
  console.runShell(command);
  benchmark::DoNotOptimize(console.raster().data());
}

// The floor under the dir: reading the same folder and asking the system for
// each file's kind and size, which the listing needs for its count and total.
void readAndStatTenThousandRoms() {
  DIR* dir = opendir(romFolder().path().c_str());
  unsigned long long total = 0;
  while (dirent* entry = readdir(dir)) {
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
      total += static_cast<unsigned long long>(info.st_size);
    }
  }
  closedir(dir);
  benchmark::DoNotOptimize(total);
}

// Milliseconds of the quickest of `runs` runs of `body`.
template <typename Body>
double quickestMs(Body body, int runs) {
  double best = 1e18;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    body();
    best = std::min(
        best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count());
  }
  return best;
}

// The dir, and as a multiple of its floor ("x_floor"): the quickest of runs of
// each, taken by turns, so that both meet the same machine (its other load, its
// caches) and the ratio does not swing with what else the machine does.
void DirOfTenThousandRoms(benchmark::State& state) {
  romFolder();
  for (auto _ : state) listTenThousandRoms();
  double dirBest = 1e18, floorBest = 1e18;
  for (int turn = 0; turn < 8; ++turn) {
    dirBest = std::min(dirBest, quickestMs(listTenThousandRoms, 2));
    floorBest = std::min(floorBest, quickestMs(readAndStatTenThousandRoms, 2));
  }
  state.counters["x_floor"] = dirBest / floorBest;
}
BENCHMARK(DirOfTenThousandRoms)->Unit(benchmark::kMillisecond);

void ReadAndStatTenThousandRoms(benchmark::State& state) {
  romFolder();
  for (auto _ : state) readAndStatTenThousandRoms();
}
BENCHMARK(ReadAndStatTenThousandRoms)->Unit(benchmark::kMillisecond);

// After the dir: the table's columns are those of the first benchmark, and the
// dir's has the one counter.
void TitleScene(benchmark::State& state) {
  for (auto _ : state) {
    vanto::HeadlessConsole console;
    vanto::ProgramState program(console);
    console.setGraphicsMode();
    console.clearScreen();
    vanto::playTitleScene(console, program);
    benchmark::DoNotOptimize(console.raster().data());
  }
}
BENCHMARK(TitleScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
