#include "bridge/player/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "bridge/player/system_reason.hpp"

namespace nirk::player {

bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string pattern = folder + "/." + name + ".XXXXXX";
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = systemReason(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  int failure = done == bytes.size() ? 0 : (errno ? errno : EIO);
  if (!failure && ::fsync(fd) != 0) failure = errno;
  // Keep the old file's readers able to read the new one.
  if (!failure) ::fchmod(fd, 0644);
  if (::close(fd) != 0 && !failure) failure = errno;
  if (!failure && ::rename(temporary.data(), path.c_str()) != 0) failure = errno;
  if (failure) {
    ::unlink(temporary.data());
    error = systemReason(failure);
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace nirk::player
