#include "platform/host/file_channel.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.hpp"
#include "platform/files/replacement_temporaries.hpp"
#include "platform/files/system_reason.hpp"
#include "platform/host/file_error.hpp"

namespace vanto {

FileChannel::~FileChannel() {
  if (mode_ == Mode::Writing) abandon();
}

bool FileChannel::openRead(const std::string& name) {
  close();
  removeStaleTemporaries(name);
  auto reader = std::make_unique<RegularFile>(name);
  if (!reader->isOpen()) {
    if (reader->missing()) return false;
    throw fileReadError(name, reader->reason());
  }
  reader_ = std::move(reader);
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
  try {
    replacement_ = std::make_unique<FileReplacement>(name, temporaries_);
  } catch (const FileFailure& failure) {
    throw fileWriteError(name, failure.reason);
  }
  mode_ = Mode::Writing;
}

bool FileChannel::fillBuffer() {
  char chunk[4096];
  for (;;) {
    ssize_t got = ::read(reader_->descriptor(), chunk, sizeof chunk);
    if (got > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(got));
      return true;
    }
    if (got == 0) return false;
    if (errno != EINTR) throw fileReadError(name_, systemReason(errno));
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

void FileChannel::close() {
  reader_.reset();
  const Mode was = mode_;
  mode_ = Mode::Closed;
  buffer_.clear();
  if (was != Mode::Writing) return;
  // The channel is closed whatever the commit gives: a failure keeps the old
  // file and throws.
  const std::unique_ptr<FileReplacement> replacement = std::move(replacement_);
  const std::string bytes = std::move(pending_);
  pending_.clear();
  try {
    replacement->write(bytes);
    replacement->commit();
  } catch (const FileFailure& failure) {
    throw fileWriteError(name_, failure.reason);
  }
}

void FileChannel::abandon() {
  if (mode_ != Mode::Writing) {
    close();
    return;
  }
  replacement_.reset();
  pending_.clear();
  mode_ = Mode::Closed;
}

}  // namespace vanto
