#include "platform/host/file_channel.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/console.hpp"
#include "platform/host/system_reason.hpp"

namespace vanto {

namespace {

namespace fs = std::filesystem;

const std::string kWriteProtected = "O arquivo está protegido contra gravação";
const std::string kNotARegularFile = "Não é um arquivo comum";

// The directory the file is in, as a user finds it: absolute.
std::string directoryOf(const std::string& name) {
  std::error_code error;
  fs::path absolute = fs::absolute(name, error);
  if (error) absolute = name;
  fs::path dir = absolute.parent_path();
  return dir.empty() ? std::string(".") : dir.string();
}

std::string leafOf(const std::string& name) {
  return fs::path(name).filename().string();
}

std::string message(const char* action, const std::string& name, const std::string& reason) {
  return std::string("Não foi possível ") + action + " " + leafOf(name) + " em " +
         directoryOf(name) + ": " + reason;
}

PlatformError readError(const std::string& name, const std::string& reason) {
  return PlatformError{message("ler", name, reason)};
}

PlatformError writeError(const std::string& name, const std::string& reason) {
  return PlatformError{message("gravar", name, reason)};
}

std::string directoryPathOf(const std::string& name) {
  fs::path dir = fs::path(name).parent_path();
  return dir.empty() ? std::string(".") : dir.string();
}

// The name a new version has on disk before it replaces the old one: in the
// same directory, so that the rename stays on one file system, hidden, so that a
// listing does not show it, and holding the writer's process id, so that a later
// write can tell a temporary of a process that is gone.
std::string temporaryPathFor(const std::string& name, unsigned attempt) {
  const std::string leaf =
      "." + leafOf(name) + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
  return (fs::path(directoryPathOf(name)) / leaf).string();
}

// The process id in a temporary's name, or 0 when the name is not one of ours.
pid_t writerOf(std::string_view entry, std::string_view prefix) {
  if (entry.substr(0, prefix.size()) != prefix) return 0;
  entry.remove_prefix(prefix.size());
  pid_t pid = 0;
  std::size_t i = 0;
  for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9' && pid < 100000000; ++i) {
    pid = pid * 10 + (entry[i] - '0');
  }
  if (i == 0 || i >= entry.size() || entry[i] != '-') return 0;
  for (++i; i < entry.size(); ++i) {
    if (entry[i] < '0' || entry[i] > '9') return 0;
  }
  return pid;
}

// Removes the temporaries of `name` that a write of a process now gone left
// behind (killed between creating its temporary and renaming it). This process
// writes one file at a time, so a temporary of its own is stale too.
void removeStaleTemporaries(const std::string& name) {
  DIR* dir = ::opendir(directoryPathOf(name).c_str());
  if (dir == nullptr) return;
  const std::string prefix = "." + leafOf(name) + ".new-";
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t writer = writerOf(entry->d_name, prefix);
    if (writer <= 0) continue;
    if (writer == ::getpid() || (::kill(writer, 0) != 0 && errno == ESRCH)) {
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

// Makes the rename itself durable; a file system that cannot sync a directory
// still has the file in place, so a failure here is not an error.
void syncDirectoryOf(const std::string& name) {
  int fd = ::open(directoryPathOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The two calls that give a finished unnamed file its name: a link under the
// temporary name, then the rename over the old file. Between them the temporary
// name exists, and a kill of this process there would leave it behind; so they
// run in a child that shares this process's memory and that this process waits
// for. A kill of this process cannot stop the child, which finishes both.
struct NamingJob {
  const char* source;  // the unnamed file, as /proc/self/fd/N
  const char* temporary;
  const char* target;
  int linkError = 0;
  int renameError = 0;
};

int nameTheFile(void* argument) {
  auto* job = static_cast<NamingJob*>(argument);
  ::unlink(job->temporary);
  if (::linkat(AT_FDCWD, job->source, AT_FDCWD, job->temporary, AT_SYMLINK_FOLLOW) != 0) {
    job->linkError = errno;
  } else if (::rename(job->temporary, job->target) != 0) {
    job->renameError = errno;
    ::unlink(job->temporary);
  }
  return 0;
}

void runNamingJob(NamingJob& job) {
  // The child runs on a stack of its own, with every signal held back so that no
  // handler of this process runs in it.
  std::vector<char> stack(64 * 1024);
  sigset_t all;
  sigset_t previous;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t child =
      ::clone(nameTheFile, stack.data() + stack.size(), CLONE_VM | CLONE_VFORK | SIGCHLD, &job);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (child < 0) {
    // No child could be had: the same two calls, here.
    nameTheFile(&job);
    return;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

bool unnamedFilesUnsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

FileChannel::~FileChannel() {
  if (mode_ == Mode::Writing) {
    abandon();
  } else if (fd_ >= 0) {
    ::close(fd_);
  }
}

bool FileChannel::openRead(const std::string& name) {
  close();
  // Not blocking on the open itself: a FIFO with no writer would wait for one.
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    throw readError(name, systemReason(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = errno;
    const bool isDirectory = S_ISDIR(info.st_mode);
    ::close(fd);
    if (isDirectory) throw readError(name, systemReason(EISDIR));
    throw readError(name, info.st_mode == 0 ? systemReason(error) : kNotARegularFile);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  name_ = name;
  buffer_.clear();
  scanned_ = 0;
  atEnd_ = false;
  mode_ = Mode::Reading;
  return true;
}

void FileChannel::openWrite(const std::string& name) {
  close();
  name_ = name;
  pending_.clear();
  tempPath_.clear();
  removeStaleTemporaries(name);

  struct stat old {};
  replacesOld_ = ::stat(name.c_str(), &old) == 0;
  if (!replacesOld_ && errno != ENOENT) throw writeError(name, systemReason(errno));
  if (replacesOld_) {
    if (S_ISDIR(old.st_mode)) throw writeError(name, systemReason(EISDIR));
    if (!S_ISREG(old.st_mode)) throw writeError(name, kNotARegularFile);
    // Replacing a file by a rename would pass over its rights: a file nobody may
    // write stays as it is, even for a user the system lets write anything.
    if ((old.st_mode & 0222) == 0) throw writeError(name, kWriteProtected);
    if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) {
      throw writeError(name, systemReason(errno));
    }
    oldMode_ = old.st_mode & 07777;
  }

  if (!openTemporary()) {
    const int error = errno;
    if (!replacesOld_ || (error != EACCES && error != EPERM)) {
      throw writeError(name, systemReason(error));
    }
    // No new file may be made in the directory, but the file itself may be
    // written: it is rewritten in place on close().
    fd_ = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) throw writeError(name, systemReason(errno));
    target_ = Target::InPlace;
  }
  mode_ = Mode::Writing;
}

// Opens the file the new version goes to until close(); false, with errno set,
// when the directory takes no new file.
bool FileChannel::openTemporary() {
  if (temporaries_ == Temporaries::Unnamed) {
    fd_ = ::open(directoryPathOf(name_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      target_ = Target::Unnamed;
      tempPath_ = temporaryPathFor(name_, 0);
      return true;
    }
    if (!unnamedFilesUnsupported(errno)) return false;
  }
  return openNamedTemporary();
}

bool FileChannel::openNamedTemporary() {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = temporaryPathFor(name_, attempt);
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      target_ = Target::NamedTemporary;
      tempPath_ = temp;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool FileChannel::fillBuffer() {
  char chunk[4096];
  for (;;) {
    ssize_t got = ::read(fd_, chunk, sizeof chunk);
    if (got > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(got));
      return true;
    }
    if (got == 0) return false;
    if (errno != EINTR) throw readError(name_, systemReason(errno));
  }
}

// Drops the bytes up to and with the next line end, reading on as needed, and
// keeps what follows it.
void FileChannel::skipRestOfLine() {
  for (;;) {
    const std::size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      buffer_.erase(0, end + 1);
      return;
    }
    buffer_.clear();
    if (atEnd_ || !fillBuffer()) {
      atEnd_ = true;
      return;
    }
  }
}

std::optional<std::string> FileChannel::readLine() {
  if (mode_ != Mode::Reading) {
    throw PlatformError{"Nenhum arquivo está aberto para leitura"};
  }
  for (;;) {
    // Only the bytes not looked at yet are searched, so a long line costs time
    // in proportion to its length.
    const std::size_t end = buffer_.find('\n', scanned_);
    if (end != std::string::npos) {
      const std::size_t length = end > 0 && buffer_[end - 1] == '\r' ? end - 1 : end;
      std::string line = buffer_.substr(0, std::min(length, kLineLimit + 1));
      buffer_.erase(0, end + 1);
      scanned_ = 0;
      return line;
    }
    // A line end may still follow a final CR, so one byte more may stay whole.
    if (buffer_.size() > kLineLimit + 1) {
      std::string line = buffer_.substr(0, kLineLimit + 1);
      buffer_.erase(0, kLineLimit + 1);
      skipRestOfLine();
      scanned_ = 0;
      return line;
    }
    scanned_ = buffer_.size();
    if (atEnd_ || !fillBuffer()) {
      atEnd_ = true;
      scanned_ = 0;
      if (buffer_.empty()) return std::nullopt;
      std::string last = std::move(buffer_);
      buffer_.clear();
      if (last.size() > kLineLimit + 1) last.resize(kLineLimit + 1);
      return last;
    }
  }
}

void FileChannel::writeQuoted(const std::string& text) {
  if (mode_ != Mode::Writing) {
    throw PlatformError{"Nenhum arquivo está aberto para gravação"};
  }
  pending_ += "\"" + text + "\"\r\n";
}

void FileChannel::writePending() {
  const char* data = pending_.data();
  std::size_t left = pending_.size();
  while (left > 0) {
    ssize_t put = ::write(fd_, data, left);
    if (put < 0) {
      if (errno == EINTR) continue;
      failWrite(errno);
    }
    data += put;
    left -= static_cast<std::size_t>(put);
  }
}

void FileChannel::commitUnnamed() {
  writePending();
  if (replacesOld_) ::fchmod(fd_, oldMode_);
  if (::fsync(fd_) != 0) failWrite(errno);
  const std::string source = "/proc/self/fd/" + std::to_string(fd_);
  NamingJob job{source.c_str(), tempPath_.c_str(), name_.c_str()};
  runNamingJob(job);
  if (job.linkError == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
    // Without /proc an unnamed file cannot be linked: the bytes go the named way.
    ::close(fd_);
    fd_ = -1;
    if (!openNamedTemporary()) failWrite(errno);
    commitNamed();
    return;
  }
  if (job.linkError != 0) failWrite(job.linkError);
  if (job.renameError != 0) failWrite(job.renameError);
  tempPath_.clear();
  const int fd = fd_;
  fd_ = -1;
  ::close(fd);
  syncDirectoryOf(name_);
}

void FileChannel::commitNamed() {
  writePending();
  if (replacesOld_) ::fchmod(fd_, oldMode_);
  if (::fsync(fd_) != 0) failWrite(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) failWrite(errno);
  if (::rename(tempPath_.c_str(), name_.c_str()) != 0) failWrite(errno);
  tempPath_.clear();
  syncDirectoryOf(name_);
}

// Over the old bytes, then cut to the new length, so that the file is never
// empty on the way; this is the one case where a crash in the middle can leave
// a mixed file, and the directory leaves no other way.
void FileChannel::commitInPlace() {
  writePending();
  if (::ftruncate(fd_, static_cast<off_t>(pending_.size())) != 0) failWrite(errno);
  if (::fsync(fd_) != 0) failWrite(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) failWrite(errno);
}

void FileChannel::close() {
  if (mode_ == Mode::Reading) {
    ::close(fd_);
  } else if (mode_ == Mode::Writing) {
    switch (target_) {
      case Target::Unnamed:
        commitUnnamed();
        break;
      case Target::NamedTemporary:
        commitNamed();
        break;
      case Target::InPlace:
        commitInPlace();
        break;
    }
  }
  fd_ = -1;
  mode_ = Mode::Closed;
  buffer_.clear();
  pending_.clear();
  tempPath_.clear();
}

void FileChannel::abandon() {
  if (mode_ != Mode::Writing) {
    close();
    return;
  }
  if (fd_ >= 0) ::close(fd_);
  if (target_ == Target::NamedTemporary && !tempPath_.empty()) ::unlink(tempPath_.c_str());
  fd_ = -1;
  tempPath_.clear();
  pending_.clear();
  mode_ = Mode::Closed;
}

void FileChannel::failWrite(int error) {
  failWrite(systemReason(error));
}

void FileChannel::failWrite(const std::string& reason) {
  PlatformError error = writeError(name_, reason);
  abandon();
  throw error;
}

}  // namespace vanto
