#pragma once
// The console's one text-file channel: a line reader, and a writer whose file is
// replaced whole when it is closed (platform/files/file_replacement.hpp says how).
//
// Reading takes only regular files (a FIFO or a device could block the program
// for ever) and hands out lines of at most kLineLimit bytes, in time linear in
// the bytes read. Opening a file to read it also removes the temporaries that a
// killed writer of it left behind.

#include <memory>
#include <optional>
#include <string>

#include "platform/files/file_replacement.hpp"
#include "platform/files/regular_file.hpp"

namespace vanto {

class FileChannel {
 public:
  // How a written file is put in place.
  using Temporaries = FileReplacement::Temporaries;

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

  bool fillBuffer();
  void skipRestOfLine();

  Temporaries temporaries_;
  Mode mode_ = Mode::Closed;
  std::string name_;  // as the program gave it

  // Writing.
  std::unique_ptr<FileReplacement> replacement_;
  std::string pending_;  // the new version's bytes, written on close()

  // Reading.
  std::unique_ptr<RegularFile> reader_;
  std::string buffer_;       // read ahead, not yet handed out
  std::size_t scanned_ = 0;  // bytes of buffer_ known to hold no line end
  bool atEnd_ = false;
};

}  // namespace vanto
