/*
 * Moves the text of one file in or out through a single descriptor, with mode_ deciding which
 * calls are allowed. Reading pulls chunks into buffer_ and cuts lines off its front. Writing goes
 * straight to a temporary file, which close() syncs and renames over the target. Write failures
 * end in failWrite(), which drops the temporary through abandon() before it throws, so the channel
 * is closed again by then.
 */
#include "platform/file_channel.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/console.hpp"

namespace vanto {

namespace {

std::string describe(const std::string& action, const std::string& name, int error) {
  return "cannot " + action + " \"" + name + "\": " + std::strerror(error);
}

// A name beside the target, in the same directory so that the rename stays on one
// file system, and hidden so that a listing does not show it while it is written.
std::string temporaryPathFor(const std::string& name, unsigned attempt) {
  // For "data/a.txt", process 42 and attempt 0 this gives "data/.a.txt.new-42-0".
  std::filesystem::path target(name);
  std::string leaf = "." + target.filename().string() + ".new-" + std::to_string(::getpid()) + "-" +
                     std::to_string(attempt);
  return (target.parent_path() / leaf).string();
}

// Makes the rename itself durable; a file system that cannot sync a directory
// still has the file in place, so a failure here is not an error.
void syncDirectoryOf(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(name).parent_path();
  // A bare file name has no parent path, and opening an empty path would fail.
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileChannel::~FileChannel() {
  // close() would put the unfinished text in place of the old file, and it can throw, which a
  // destructor must not do.
  if (mode_ == Mode::Writing) {
    abandon();
  } else if (fd_ >= 0) {
    ::close(fd_);
  }
}

bool FileChannel::openRead(const std::string& name) {
  close();
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    throw PlatformError{describe("read", name, errno)};
  }
  struct stat info {};
  // Opening a directory read-only succeeds, so without this test the failure would surface only at
  // the first read.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    throw PlatformError{describe("read", name, EISDIR)};
  }
  fd_ = fd;
  name_ = name;
  buffer_.clear();
  atEnd_ = false;
  mode_ = Mode::Reading;
  return true;
}

void FileChannel::openWrite(const std::string& name) {
  close();
  int fd = -1;
  std::string temp;
  // O_EXCL refuses a name that is already taken instead of writing into that file. Attempts 0 to
  // 100 are made, each with its own name; any error other than EEXIST ends the loop at once.
  for (unsigned attempt = 0; fd < 0; ++attempt) {
    temp = temporaryPathFor(name, attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt >= 100)) {
      throw PlatformError{describe("write", name, errno)};
    }
  }
  // The new version keeps the access rights of the one it replaces.
  struct stat old {};
  // fchmod is not subject to the umask, which does cut the 0666 given to open.
  if (::stat(name.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  fd_ = fd;
  name_ = name;
  tempPath_ = temp;
  mode_ = Mode::Writing;
}

// Appends at most 4096 bytes to buffer_. False means end of file; an interrupted read is tried
// again.
bool FileChannel::fillBuffer() {
  char chunk[4096];
  for (;;) {
    ssize_t got = ::read(fd_, chunk, sizeof chunk);
    if (got > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(got));
      return true;
    }
    if (got == 0) return false;
    if (errno != EINTR) throw PlatformError{describe("read", name_, errno)};
  }
}

std::optional<std::string> FileChannel::readLine() {
  if (mode_ != Mode::Reading) {
    throw PlatformError{"cannot read: no file is open for reading"};
  }
  std::size_t end;
  // A line may span several chunks, so the buffer grows until it holds a line feed.
  while ((end = buffer_.find('\n')) == std::string::npos) {
    if (atEnd_ || !fillBuffer()) {
      atEnd_ = true;
      // Text after the last line feed is handed out once as a line of its own; the next call finds
      // the buffer empty and answers nothing.
      if (buffer_.empty()) return std::nullopt;
      std::string last = std::move(buffer_);
      buffer_.clear();
      return last;
    }
  }
  // With "ab\r\n" in the buffer, end is 3 and length drops to 2; the erase below then removes all
  // 4 bytes.
  std::size_t length = end;
  if (length > 0 && buffer_[length - 1] == '\r') --length;
  std::string line = buffer_.substr(0, length);
  buffer_.erase(0, end + 1);
  return line;
}

void FileChannel::writeQuoted(const std::string& text) {
  if (mode_ != Mode::Writing) {
    throw PlatformError{"cannot write: no file is open for writing"};
  }
  std::string bytes = "\"" + text + "\"\r\n";
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  // write may take fewer bytes than it was offered, so the rest is offered again.
  while (left > 0) {
    ssize_t put = ::write(fd_, data, left);
    if (put < 0) {
      if (errno == EINTR) continue;
      failWrite("write", errno);
    }
    data += put;
    left -= static_cast<std::size_t>(put);
  }
}

void FileChannel::close() {
  if (mode_ == Mode::Reading) {
    ::close(fd_);
  } else if (mode_ == Mode::Writing) {
    if (::fsync(fd_) != 0) failWrite("write", errno);
    // The descriptor is forgotten before it is closed, because failWrite() goes through abandon(),
    // which would otherwise close the same number a second time.
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) failWrite("write", errno);
    if (::rename(tempPath_.c_str(), name_.c_str()) != 0) failWrite("replace", errno);
    syncDirectoryOf(name_);
  }
  fd_ = -1;
  mode_ = Mode::Closed;
  buffer_.clear();
  tempPath_.clear();
}

void FileChannel::abandon() {
  if (mode_ == Mode::Writing) {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(tempPath_.c_str());
    fd_ = -1;
    tempPath_.clear();
    mode_ = Mode::Closed;
  } else {
    close();
  }
}

// The error comes in as a value because the close and unlink inside abandon() may overwrite errno.
void FileChannel::failWrite(const std::string& what, int error) {
  std::string message = describe(what, name_, error);
  abandon();
  throw PlatformError{message};
}

}  // namespace vanto
