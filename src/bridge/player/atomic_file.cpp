/*
 * Builds the new file next to the old one and swaps it in with a single rename. The constructor
 * opens the temporary, write and writeAt fill it, and commit flushes, closes and renames it, in
 * that order. The first error number stays in `failure_`, turns later writes into no-ops and is
 * what commit reports.
 */
#include "bridge/player/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "bridge/player/system_reason.hpp"

namespace nirk::player {

FileReplacement::FileReplacement(const std::string& path) : path_(path) {
  const std::size_t slash = path.find_last_of('/');
  folder_ = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // mkstemp fills in the X's in place. The same folder means the same filesystem, which rename
  // needs.
  temporary_ = folder_ + "/." + name + ".XXXXXX";
  fd_ = mkstemp(temporary_.data());
  created_ = fd_ >= 0;
  if (!created_) failure_ = errno;
}

FileReplacement::~FileReplacement() {
  // Still open here means commit was never called, since commit sets `fd_` to -1.
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temporary_.c_str());
  }
}

void FileReplacement::write(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (!failure_ && done < bytes.size()) {
    const ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so EIO stands in and ends the loop.
    if (wrote <= 0) failure_ = wrote < 0 ? errno : EIO;
    if (wrote > 0) done += static_cast<std::size_t>(wrote);
  }
}

void FileReplacement::writeAt(std::size_t offset, std::span<const std::uint8_t> bytes) {
  if (failure_) return;
  const ssize_t wrote = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  if (wrote != static_cast<ssize_t>(bytes.size())) failure_ = wrote < 0 ? errno : EIO;
}

void FileReplacement::failTooLarge() {
  if (!failure_) failure_ = EFBIG;
}

bool FileReplacement::commit(std::string& error) {
  // Keep the old file's readers able to read the new one.
  if (!failure_) ::fchmod(fd_, 0644);
  if (!failure_ && ::fsync(fd_) != 0) failure_ = errno;
  // close can report a late write error, so it comes before the rename.
  if (fd_ >= 0 && ::close(fd_) != 0 && !failure_) failure_ = errno;
  fd_ = -1;
  if (!failure_ && ::rename(temporary_.c_str(), path_.c_str()) != 0) failure_ = errno;
  if (failure_) {
    // Only a temporary this made is removed: after a failed mkstemp the name
    // may be anybody's.
    if (created_) ::unlink(temporary_.c_str());
    error = systemReason(failure_);
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so a folder that cannot be opened does not make commit fail.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  FileReplacement file(path);
  file.write(bytes);
  return file.commit(error);
}

}  // namespace nirk::player
