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
// directory. The old file's mode is kept. A write-protected file is refused and
// kept, and so is anything that is not a regular file. A writable file in a
// directory where no new file may be made is rewritten in place: the new bytes
// go over the old ones in one write, and only then is the file cut to their
// length; a write that fails or falls short puts the old bytes back. The
// file-size signal is held while any replacement is open, so a file that may
// not grow gives an error, not the end of the process.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vanto {

// Why a file could not be replaced: the system's reason, in Portuguese. The old
// file is then as it was.
struct FileFailure {
  std::string reason;
};

class FileReplacement {
 public:
  // The unnamed way is taken where the file system allows it; tests ask for the
  // named one to see the other path work.
  enum class Temporaries { Unnamed, Named };

  // Checks that `name` may be replaced and opens where its new version goes.
  // Throws FileFailure before anything is written.
  explicit FileReplacement(const std::string& name, Temporaries temporaries = Temporaries::Unnamed);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // One never committed is abandoned.
  ~FileReplacement();

  // Appends `bytes` to the new version. A failure (a full disk, the size limit)
  // drops the new version at once and is kept for commit() to throw; later
  // writes do nothing.
  void write(std::string_view bytes);
  void write(std::span<const std::uint8_t> bytes);
  // Writes `bytes` over what stands at `offset` of the new version (a header
  // filled in last), as write() does with a failure.
  void writeAt(std::size_t offset, std::string_view bytes);
  void writeAt(std::size_t offset, std::span<const std::uint8_t> bytes);

  // Puts what was written in place of the old file. A failure throws
  // FileFailure and keeps the old file. Either way the replacement is over.
  void commit();
  // Drops the new version: the old file stays as it was.
  void abandon();

 private:
  // Where the new version is written until commit().
  enum class Target { Unnamed, NamedTemporary, InPlace };

  [[noreturn]] void fail(const std::string& reason);
  [[noreturn]] void fail(int error);
  void keepFailure(int error);
  bool openTemporary(Temporaries temporaries);
  bool openNamedTemporary();
  void commitUnnamed();
  void commitNamed();
  void commitInPlace();
  void putOldBytesBack(const std::string& oldBytes, off_t oldSize);
  void finish();

  std::string file_;  // the file replaced: the name given, with its links followed
  int fd_ = -1;
  bool open_ = false;
  Target target_ = Target::Unnamed;
  std::string tempPath_;  // a named temporary's path, while it exists
  bool replacesOld_ = false;
  mode_t oldMode_ = 0;
  int failure_ = 0;      // the first write's failure, for commit()
  std::string inPlace_;  // the new version's bytes, for a rewrite in place
};

// Puts `bytes` in place of the file `name`, as a FileReplacement does; throws
// FileFailure when it cannot.
void replaceFile(const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace vanto
