// The path.cfg reader fed any file, and the path change's write read back. The
// reader never hangs or fails on what the file holds, and a directory written
// by the program comes back byte for byte. path.cfg lives in the current
// directory, so each input is run in a folder of the target's own under TMPDIR
// (removed when the target ends), and the fuzzer's own paths stay as given.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_input.hpp"
#include "platform/headless/headless_console.hpp"
#include "screens/path_file.hpp"

namespace {

std::filesystem::path workFolder;
int workFd = -1;
int startFd = -1;

void removeWorkFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(workFolder, ignored);
}

void writeFile(const std::string& bytes) {
  std::FILE* file = std::fopen(vanto::kPathFileName, "wb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  FUZZ_CHECK(std::fclose(file) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "vanto-fuzz-path-XXXXXX").string();
  FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
  workFolder = pattern;
  std::atexit(removeWorkFolder);
  workFd = open(workFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  startFd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  FUZZ_CHECK(workFd >= 0 && startFd >= 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  static vanto::HeadlessConsole console;
  FUZZ_CHECK(fchdir(workFd) == 0);

  writeFile(bytes);
  const std::string read = vanto::readRomPath(console).romPath.value_or("");
  FUZZ_CHECK(read.size() <= bytes.size() && read.size() <= vanto::kLineLimit);
  FUZZ_CHECK(read.find('\n') == std::string::npos);
  FUZZ_CHECK(read.find('\0') == std::string::npos);

  // What the path change writes, read back. A typed line holds no line end.
  std::string typed;
  for (char c : bytes) {
    if (c != '\r' && c != '\n' && c != '\0') typed += c;
  }
  vanto::writeRomPath(console, typed);
  // A line longer than the reader's limit comes back cut, and says so.
  const vanto::RomPathFile back = vanto::readRomPath(console);
  if (typed.size() + 2 <= vanto::kLineLimit) {
    FUZZ_CHECK(back.romPath == typed && back.problem.empty());
  } else {
    FUZZ_CHECK(!back.problem.empty());
  }
  FUZZ_CHECK(fchdir(startFd) == 0);
  return 0;
}
