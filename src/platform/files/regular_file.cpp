#include "platform/files/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files/system_reason.hpp"

namespace vanto {

RegularFile::RegularFile(const std::string& path) {
  // Not blocking on the open itself: a FIFO with no writer would wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error_ = errno;
    reason_ = systemReason(error_);
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error_ = errno;
    reason_ = systemReason(error_);
    ::close(fd);
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    kind_ = kindOfFile(info.st_mode);
    if (S_ISDIR(info.st_mode)) {
      error_ = EISDIR;
      reason_ = systemReason(EISDIR);
    } else {
      reason_ = kNotARegularFile;
    }
    ::close(fd);
    return;
  }
  // A regular file never blocks a read; the flag goes so that a read is plain.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  size_ = static_cast<std::size_t>(info.st_size);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool RegularFile::readAll(std::vector<std::uint8_t>& bytes, std::size_t limit, bool& tooLarge) {
  tooLarge = false;
  bytes.clear();
  if (fd_ < 0) return false;
  // The size is a hint, never trusted: the file may grow or shrink meanwhile.
  bytes.reserve(std::min(size_, limit) + 1);
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd_, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      reason_ = systemReason(error_);
      bytes.clear();
      return false;
    }
    if (got == 0) return true;
    const std::size_t room = limit - bytes.size();
    if (static_cast<std::size_t>(got) > room) {
      bytes.insert(bytes.end(), chunk, chunk + room);
      tooLarge = true;
      return true;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

}  // namespace vanto
