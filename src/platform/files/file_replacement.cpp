#include "platform/files/file_replacement.hpp"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

#include "platform/files/path_parts.hpp"
#include "platform/files/replacement_temporaries.hpp"
#include "platform/files/system_reason.hpp"

namespace vanto {

namespace {

const std::string kWriteProtected = "O arquivo está protegido contra gravação";

// Makes the rename itself durable; a file system that cannot sync a directory
// still has the file in place, so a failure here is not an error.
void syncDirectoryOf(const std::string& file) {
  int fd = ::open(directoryPartOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The two calls that give a finished unnamed file its name: a link under the
// temporary name, then the rename over the old file. Between them the temporary
// name exists, and a kill of this process there would leave it behind; so they
// run in a child that shares this process's memory and that this process waits
// for. A kill of this process alone cannot stop the child, which finishes both;
// a kill of its whole group can, and the temporary it leaves is removed the
// next time the file is read or written.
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

// The file-size signal, held from the opening of the first replacement to the
// end of the last, so that a write past the size limit fails with EFBIG and
// does not end the process. Replacements may overlap (the headless run's sound
// file stays open while the battery is saved), so the holders are counted.
struct FileSizeSignalHold {
  int holders = 0;
  bool wasBlocked = false;
  bool wasPending = false;
};

FileSizeSignalHold fileSizeSignalHold;

sigset_t fileSizeSignal() {
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, SIGXFSZ);
  return set;
}

void holdFileSizeSignal() {
  FileSizeSignalHold& hold = fileSizeSignalHold;
  if (hold.holders++ > 0) return;
  sigset_t pending;
  ::sigpending(&pending);
  hold.wasPending = ::sigismember(&pending, SIGXFSZ) == 1;
  const sigset_t held = fileSizeSignal();
  sigset_t previous;
  ::pthread_sigmask(SIG_BLOCK, &held, &previous);
  hold.wasBlocked = ::sigismember(&previous, SIGXFSZ) == 1;
}

// Lets the signal through again after the last holder, dropping the one a
// write of ours raised meanwhile.
void releaseFileSizeSignal() {
  FileSizeSignalHold& hold = fileSizeSignalHold;
  if (--hold.holders > 0) return;
  const sigset_t held = fileSizeSignal();
  sigset_t pending;
  ::sigpending(&pending);
  if (!hold.wasPending && ::sigismember(&pending, SIGXFSZ) == 1) {
    const timespec now{0, 0};
    ::sigtimedwait(&held, nullptr, &now);
  }
  if (!hold.wasBlocked) ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

bool procShowsDescriptors() {
  return ::access("/proc/self/fd", F_OK) == 0;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& name, Temporaries temporaries) {
  int linkError = 0;
  file_ = fileBehindLinks(name, linkError);
  if (file_.empty()) throw FileFailure{systemReason(linkError)};
  const bool throughLink = file_ != name;
  removeStaleTemporaries(name);

  struct stat old {};
  replacesOld_ = ::stat(file_.c_str(), &old) == 0;
  if (!replacesOld_ && errno != ENOENT) throw FileFailure{systemReason(errno)};
  if (replacesOld_) {
    if (S_ISDIR(old.st_mode)) throw FileFailure{systemReason(EISDIR)};
    if (!S_ISREG(old.st_mode)) throw FileFailure{kNotARegularFile};
    // Replacing a file by a rename would pass over its rights: a file nobody may
    // write stays as it is, even for a user the system lets write anything.
    if ((old.st_mode & 0222) == 0) throw FileFailure{kWriteProtected};
    if (::faccessat(AT_FDCWD, file_.c_str(), W_OK, AT_EACCESS) != 0) {
      throw FileFailure{systemReason(errno)};
    }
    oldMode_ = old.st_mode & 07777;
  }

  holdFileSizeSignal();
  open_ = true;

  if (!openTemporary(temporaries)) {
    const int error = errno;
    const bool noNewFile = error == EACCES || error == EPERM;
    // A link's target is only ever replaced whole: rewriting it in place could
    // cut a file that is not ours to risk.
    if (throughLink && noNewFile) fail(kWriteProtected);
    if (!replacesOld_ || !noNewFile) fail(error);
    // No new file may be made in the directory, but the file itself may be
    // written: it is rewritten in place on commit(), from the bytes kept until
    // then. Read as well, so that a write that fails can put the old bytes back.
    fd_ = ::open(file_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) fail(errno);
    target_ = Target::InPlace;
  }
}

FileReplacement::~FileReplacement() {
  abandon();
}

// Opens the file the new version goes to until commit(); false, with errno set,
// when the directory takes no new file. An unnamed file is given its name
// through /proc: without it, the named way is taken from the start.
bool FileReplacement::openTemporary(Temporaries temporaries) {
  if (temporaries == Temporaries::Unnamed && procShowsDescriptors()) {
    fd_ = ::open(directoryPartOf(file_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      target_ = Target::Unnamed;
      tempPath_ = temporaryPathFor(file_, 0);
      return true;
    }
    if (!unnamedFilesUnsupported(errno)) return false;
  }
  return openNamedTemporary();
}

bool FileReplacement::openNamedTemporary() {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = temporaryPathFor(file_, attempt);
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

void FileReplacement::write(std::span<const std::uint8_t> bytes) {
  write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void FileReplacement::write(std::string_view bytes) {
  if (!open_ || failure_ != 0) return;
  if (target_ == Target::InPlace) {
    inPlace_.append(bytes);
    return;
  }
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t put = ::write(fd_, data, left);
    if (put < 0) {
      if (errno == EINTR) continue;
      keepFailure(errno);
      return;
    }
    data += put;
    left -= static_cast<std::size_t>(put);
  }
}

void FileReplacement::writeAt(std::size_t offset, std::span<const std::uint8_t> bytes) {
  writeAt(offset, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void FileReplacement::writeAt(std::size_t offset, std::string_view bytes) {
  if (!open_ || failure_ != 0) return;
  if (target_ == Target::InPlace) {
    if (inPlace_.size() < offset + bytes.size()) inPlace_.resize(offset + bytes.size(), '\0');
    inPlace_.replace(offset, bytes.size(), bytes);
    return;
  }
  for (std::size_t put = 0; put < bytes.size();) {
    const ssize_t n =
        ::pwrite(fd_, bytes.data() + put, bytes.size() - put, static_cast<off_t>(offset + put));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      keepFailure(n < 0 ? errno : EIO);
      return;
    }
    put += static_cast<std::size_t>(n);
  }
}

// A write that failed: the new version goes at once, so that a full disk gets
// its room back, and commit() tells why.
void FileReplacement::keepFailure(int error) {
  failure_ = error;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (target_ == Target::NamedTemporary && !tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  inPlace_.clear();
}

void FileReplacement::commit() {
  if (!open_) return;
  if (failure_ != 0) fail(failure_);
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
  finish();
}

void FileReplacement::commitUnnamed() {
  if (replacesOld_) ::fchmod(fd_, oldMode_);
  if (::fsync(fd_) != 0) fail(errno);
  const std::string source = "/proc/self/fd/" + std::to_string(fd_);
  NamingJob job{source.c_str(), tempPath_.c_str(), file_.c_str()};
  runNamingJob(job);
  if (job.linkError != 0) fail(job.linkError);
  if (job.renameError != 0) fail(job.renameError);
  tempPath_.clear();
  syncDirectoryOf(file_);
}

void FileReplacement::commitNamed() {
  if (replacesOld_) ::fchmod(fd_, oldMode_);
  if (::fsync(fd_) != 0) fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail(errno);
  if (::rename(tempPath_.c_str(), file_.c_str()) != 0) fail(errno);
  tempPath_.clear();
  syncDirectoryOf(file_);
}

// The one case with no second file: the new bytes go over the old ones in a
// single write, so that a kill leaves the old first line or the new one whole,
// and only then is the file cut to their length. Until the cut, the end of a
// longer old line may follow the new one, on lines that reading ignores.
void FileReplacement::commitInPlace() {
  const std::string& bytes = inPlace_;
  struct stat info {};
  if (::fstat(fd_, &info) != 0) fail(errno);
  const off_t oldSize = info.st_size;
  // The old bytes the new ones go over, to put back if the write goes wrong.
  std::string oldBytes(std::min<std::size_t>(static_cast<std::size_t>(oldSize), bytes.size()),
                       '\0');
  for (std::size_t got = 0; got < oldBytes.size();) {
    const ssize_t n =
        ::pread(fd_, oldBytes.data() + got, oldBytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) {
      oldBytes.resize(got);
      break;
    }
    got += static_cast<std::size_t>(n);
  }

  ssize_t put = -1;
  do {
    put = ::pwrite(fd_, bytes.data(), bytes.size(), 0);
  } while (put < 0 && errno == EINTR);
  if (put != static_cast<ssize_t>(bytes.size())) {
    int error = errno;
    if (put >= 0) {
      // A short write: what stopped it (the size limit, a full disk) answers
      // the next byte.
      const ssize_t more = ::pwrite(fd_, bytes.data() + put, bytes.size() - put, put);
      error = more < 0 ? errno : EIO;
    }
    putOldBytesBack(oldBytes, oldSize);
    fail(error);
  }
  if (::ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0) {
    const int error = errno;
    putOldBytesBack(oldBytes, oldSize);
    fail(error);
  }
  if (::fsync(fd_) != 0) fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail(errno);
}

// After a failed rewrite in place: the old bytes where they were and the old
// length, as far as the system lets.
void FileReplacement::putOldBytesBack(const std::string& oldBytes, off_t oldSize) {
  for (std::size_t put = 0; put < oldBytes.size();) {
    const ssize_t n =
        ::pwrite(fd_, oldBytes.data() + put, oldBytes.size() - put, static_cast<off_t>(put));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    put += static_cast<std::size_t>(n);
  }
  ::ftruncate(fd_, oldSize);
  ::fsync(fd_);
}

void FileReplacement::abandon() {
  if (!open_) return;
  if (target_ == Target::NamedTemporary && !tempPath_.empty()) ::unlink(tempPath_.c_str());
  finish();
}

// Closes what is open and gives up this replacement's hold of the file-size
// signal.
void FileReplacement::finish() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  tempPath_.clear();
  std::string().swap(inPlace_);
  if (!open_) return;
  open_ = false;
  releaseFileSizeSignal();
}

void FileReplacement::fail(int error) {
  fail(systemReason(error));
}

void FileReplacement::fail(const std::string& reason) {
  abandon();
  throw FileFailure{reason};
}

void replaceFile(const std::string& name, std::span<const std::uint8_t> bytes) {
  FileReplacement replacement(name);
  replacement.write(bytes);
  replacement.commit();
}

}  // namespace vanto
