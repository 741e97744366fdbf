#pragma once
// The one temporary-folder helper: a fresh, empty folder of the test's own under
// the system's temporary folder, gone with everything in it when the test ends,
// so that no test sees another's files or leaves any behind.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace vanto::testing {

class TempFolder {
 public:
  // Throws std::filesystem::filesystem_error when no folder can be made.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  // Every entry of the folder, to see that no temporary file was left behind.
  std::size_t entryCount() const;

 private:
  std::filesystem::path path_;
};

// A file's whole content, written and read as bytes.
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

// Runs each test in a TempFolder of its own as the current directory, so that
// files the program keeps in the current directory ("path.cfg") never leak
// between tests.
class CurrentDirFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::filesystem::path& dir() const { return folder_.path(); }
  std::size_t entryCount() const { return folder_.entryCount(); }
  static void writeFile(const std::string& name, const std::string& bytes) {
    testing::writeFile(name, bytes);
  }
  static std::string readFile(const std::string& name) { return testing::readFile(name); }

 private:
  TempFolder folder_;
  std::filesystem::path previous_;
};

}  // namespace vanto::testing
