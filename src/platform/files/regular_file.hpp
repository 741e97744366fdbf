#pragma once
// The one way a file is opened to be read: only a regular file is taken, and
// the opening never waits. A FIFO with no writer, a device or a socket would
// block the reader for ever or feed it without end; each is refused, saying
// what it is, before a byte is read.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vanto {

// A file opened for reading, closed when this goes.
class RegularFile {
 public:
  // Opens `path`. When it cannot be read, isOpen() is false, error() holds the
  // errno value (ENOENT for a file that is not there; 0 for one that is not a
  // regular file) and reason() says why in Portuguese.
  explicit RegularFile(const std::string& path);
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  bool isOpen() const { return fd_ >= 0; }
  bool missing() const { return error_ == ENOENT; }
  int error() const { return error_; }
  const std::string& reason() const { return reason_; }
  // What the file is when it is not a regular file ("um FIFO", "uma pasta"),
  // "" otherwise.
  const std::string& kind() const { return kind_; }
  int descriptor() const { return fd_; }
  // The file's size when it was opened.
  std::size_t size() const { return size_; }

  // Reads on from where the last read stopped, up to `limit` bytes in all:
  // false, with error() and reason() set, on a read error. `tooLarge` when
  // the file holds more than `limit` bytes, of which none past the limit are
  // kept.
  bool readAll(std::vector<std::uint8_t>& bytes, std::size_t limit, bool& tooLarge);

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string reason_;
  std::string kind_;
  std::size_t size_ = 0;
};

}  // namespace vanto
