#pragma once
// Files replaced whole: written under a temporary name in the same folder,
// flushed to the disk, then renamed over the old one, so that a crash or a full
// disk leaves the old file or the new one, never a piece.

#include <cstdint>
#include <span>
#include <string>

namespace nirk::player {

// A new version of `path` on its way: what is written goes to the temporary,
// and commit() puts it in place. One never committed leaves the old file as it
// was and no temporary behind.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Appends `bytes`; a failure is kept for commit() to tell.
  void write(std::span<const std::uint8_t> bytes);
  // Writes `bytes` over what stands at `offset` (a header filled in last).
  void writeAt(std::size_t offset, std::span<const std::uint8_t> bytes);
  // Fails with EFBIG from now on: the content cannot be what it must.
  void failTooLarge();

  // Puts the new version in place; false, and why (in Portuguese) in `error`,
  // when it cannot, the old file then untouched.
  bool commit(std::string& error);

 private:
  std::string path_;
  std::string folder_;
  std::string temporary_;
  int fd_ = -1;
  bool created_ = false;
  int failure_ = 0;
};

// The whole of `bytes` in place of the file at `path`.
bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace nirk::player
