// What the program computes on the headless console, where no window or clock
// adds to it: the whole title scene, and the built-in dir over 10,000 ROM names
// drawn to the console. Goal for the dir: 30 ms.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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
void DirOfTenThousandRoms(benchmark::State& state) {
  const RomFolder& folder = romFolder();
  const std::string command = "dir " + folder.path().string() + "/*.gb* /on /w";
  for (auto _ : state) {
    vanto::HeadlessConsole console;
    console.setGraphicsMode();
    console.runShell(command);
    benchmark::DoNotOptimize(console.raster().data());
  }
}
BENCHMARK(DirOfTenThousandRoms)->Unit(benchmark::kMillisecond);

// The floor under the dir: reading the same folder and asking the system for
// each file's kind and size, which the listing needs for its count and total.
void ReadAndStatTenThousandRoms(benchmark::State& state) {
  const RomFolder& folder = romFolder();
  for (auto _ : state) {
    DIR* dir = opendir(folder.path().c_str());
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
}
BENCHMARK(ReadAndStatTenThousandRoms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
