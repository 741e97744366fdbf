/*
 * Gives a test a folder of its own that is deleted with the object, plus helpers for whole files
 * and a fixture that works inside such a folder.
 */
#include "support/temp_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vanto::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "vanto-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so `pattern` holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw fs::filesystem_error("no temporary folder", pattern,
                               std::error_code(errno, std::generic_category()));
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  fs::remove_all(path_, ignored);
}

// Counts direct entries only; a subfolder is one, whatever it holds.
std::size_t TempFolder::entryCount() const {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(path_), fs::directory_iterator()));
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CurrentDirFixture::SetUp() {
  previous_ = fs::current_path();
  fs::current_path(folder_.path());
}

void CurrentDirFixture::TearDown() {
  // Runs before the fixture's members are destroyed, so the process has left the folder when it is
  // deleted.
  fs::current_path(previous_);
}

}  // namespace vanto::testing
