#pragma once
// A file replaced whole, so that a crash, a kill or a full disk leaves either
// the old file or the new one, never an empty or half-written one, and no other
// file beside it.
//
// The new version is written to a file with no name (O_TMPFILE) that only gets
// one when it is complete and on the disk, and is renamed over the old one at
// once, by a child that a kill of this process cannot stop between the two
// steps. Where the file system has no unnamed files, it is written to a hidden
// temporary beside the old one (see replacement_temporaries.hpp for the removal
// of those a killed writer leaves).
//
// A symbolic link stays: the file it leads to is replaced, in that file's own
// directory. A write-protected file is refused and kept, and so is anything
// that is not a regular file. A writable file in a directory where no new file
// may be made is rewritten in place: the new bytes go over the old ones in one
// write, and only then is the file cut to their length; a write that fails or
// falls short puts the old bytes back. The file-size signal is held while the
// file is open, so a file that may not grow gives an error, not the end of the
// process.

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace vanto {

class FileReplacement {
 public:
  // The unnamed way is taken where the file system allows it; tests ask for the
  // named one to see the other path work.
  enum class Temporaries { Unnamed, Named };

  // Checks that `name` may be replaced and opens where its new version goes.
  // Throws PlatformError, naming `name`, before anything is written.
  FileReplacement(const std::string& name, Temporaries temporaries);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // One never committed is abandoned.
  ~FileReplacement();

  // Puts `bytes` in place of the old file. A failure throws PlatformError and
  // keeps the old file. Either way the replacement is over.
  void commit(const std::string& bytes);
  // Drops the new version: the old file stays as it was.
  void abandon();

 private:
  // Where the new version is written until commit().
  enum class Target { Unnamed, NamedTemporary, InPlace };

  [[noreturn]] void fail(const std::string& reason);
  [[noreturn]] void fail(int error);
  bool openTemporary(Temporaries temporaries);
  bool openNamedTemporary();
  void writeAll(const std::string& bytes);
  void commitUnnamed(const std::string& bytes);
  void commitNamed(const std::string& bytes);
  void commitInPlace(const std::string& bytes);
  void putOldBytesBack(const std::string& oldBytes, off_t oldSize);
  void finish();

  std::string name_;  // as the program gave it, for the messages
  std::string file_;  // the file replaced: `name_` with its links followed
  int fd_ = -1;
  bool open_ = false;
  Target target_ = Target::Unnamed;
  std::string tempPath_;  // a named temporary's path, while it exists
  bool replacesOld_ = false;
  mode_t oldMode_ = 0;

  // The file-size signal, held from the start to the end.
  sigset_t previousMask_{};
  bool fileSizeSignalWasPending_ = false;
};

}  // namespace vanto
