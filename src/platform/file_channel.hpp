#pragma once
// The console's one text-file channel. A file opened for writing is written to a
// temporary file beside it and only renamed over the old one when it is closed,
// after its bytes are on the disk: a crash, a kill or a full disk leaves either
// the old file or the new one, never an empty or half-written one.

#include <optional>
#include <string>

namespace vanto {

class FileChannel {
 public:
  FileChannel() = default;
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;
  // A write that was never closed is abandoned: the old file stays as it was.
  ~FileChannel();

  // Answers false when the file does not exist. Any other failure (no read
  // permission, a directory) throws PlatformError. An open channel is closed first.
  bool openRead(const std::string& name);
  // Starts a new version of the file; it replaces the old one on close().
  void openWrite(const std::string& name);
  // The next line without its CR LF or lone LF; nothing past the last line.
  std::optional<std::string> readLine();
  // Writes a double quote, the bytes of `text`, a double quote and CR LF.
  void writeQuoted(const std::string& text);
  // Ends a read, or puts the written file in place of the old one.
  void close();
  // Drops a write in progress: the temporary file goes, the old file stays.
  void abandon();

  bool isReading() const { return mode_ == Mode::Reading; }
  bool isWriting() const { return mode_ == Mode::Writing; }

 private:
  enum class Mode { Closed, Reading, Writing };

  [[noreturn]] void failWrite(const std::string& what, int error);
  bool fillBuffer();

  Mode mode_ = Mode::Closed;
  int fd_ = -1;
  std::string name_;      // as the program gave it
  std::string tempPath_;  // while writing
  std::string buffer_;    // read ahead, not yet handed out
  bool atEnd_ = false;
};

}  // namespace vanto
