#pragma once
// The console's one text-file channel.
//
// A file opened for writing is replaced whole when it is closed, after its bytes
// are on the disk: a crash, a kill or a full disk leaves either the old file or
// the new one, never an empty or half-written one, and no other file beside it.
// The new version is written to a file with no name (O_TMPFILE) that only gets one
// when it is complete, and is renamed over the old one at once, by a child that a
// kill of this process cannot stop between the two steps. Where the file
// system has no unnamed files, it is written to a hidden temporary beside the old
// one; such temporaries left by a process that was killed are removed by the next
// write. A file that is write-protected is refused and kept. A writable file in a
// directory where no new file may be made is rewritten in place.
//
// Reading takes only regular files (a FIFO or a device could block the program
// for ever) and hands out lines of at most kLineLimit bytes, in time linear in
// the bytes read.

#include <sys/types.h>

#include <optional>
#include <string>

namespace vanto {

class FileChannel {
 public:
  // How a written file is put in place. The unnamed way is taken where the file
  // system allows it; tests ask for the named one to see the other path work.
  enum class Temporaries { Unnamed, Named };

  explicit FileChannel(Temporaries temporaries = Temporaries::Unnamed)
      : temporaries_(temporaries) {}
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;
  // A write that was never closed is abandoned: the old file stays as it was.
  ~FileChannel();

  // Answers false when the file does not exist. Any other failure (no read
  // permission, a directory, a FIFO) throws PlatformError. An open channel is
  // closed first.
  bool openRead(const std::string& name);
  // Starts a new version of the file; it replaces the old one on close(). A
  // write-protected file, or one that cannot be written at all, throws
  // PlatformError here, before anything was typed into it.
  void openWrite(const std::string& name);
  // The next line without its CR LF or lone LF; nothing past the last line. A
  // line longer than kLineLimit comes back as its first kLineLimit + 1 bytes.
  std::optional<std::string> readLine();
  // Writes a double quote, the bytes of `text`, a double quote and CR LF.
  void writeQuoted(const std::string& text);
  // Ends a read, or puts the written file in place of the old one.
  void close();
  // Drops a write in progress: the old file stays.
  void abandon();

  bool isReading() const { return mode_ == Mode::Reading; }
  bool isWriting() const { return mode_ == Mode::Writing; }

 private:
  enum class Mode { Closed, Reading, Writing };
  // Where the new version is written until close().
  enum class Target { Unnamed, NamedTemporary, InPlace };

  [[noreturn]] void failWrite(const std::string& reason);
  [[noreturn]] void failWrite(int error);
  bool openTemporary();
  bool openNamedTemporary();
  void commitUnnamed();
  void commitNamed();
  void commitInPlace();
  void writePending();
  bool fillBuffer();
  void skipRestOfLine();

  Temporaries temporaries_;
  Mode mode_ = Mode::Closed;
  int fd_ = -1;
  std::string name_;  // as the program gave it

  // Writing.
  Target target_ = Target::Unnamed;
  std::string tempPath_;  // a named temporary's path, while it exists
  std::string pending_;   // the new version's bytes, written on close()
  bool replacesOld_ = false;
  mode_t oldMode_ = 0;

  // Reading.
  std::string buffer_;       // read ahead, not yet handed out
  std::size_t scanned_ = 0;  // bytes of buffer_ known to hold no line end
  bool atEnd_ = false;
};

}  // namespace vanto
