/*
 * Swaps standard error for an in-memory file and SDL's log output for a callback that appends to a
 * string, then undoes both and joins the two texts, standard error first. The destructor calls the
 * same release(), which finds nothing left to undo when it has already run.
 */
#include "platform/media/library_chatter.hpp"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace media {

namespace {

void holdLogLine(void* held, int, SDL_LogPriority, const char* message) {
  auto& text = *static_cast<std::string*>(held);
  text += message;
  text += '\n';
}

}  // namespace

LibraryChatter::LibraryChatter() {
  SDL_LogOutputFunction log = nullptr;
  SDL_LogGetOutputFunction(&log, &savedLogData_);
  savedLog_ = reinterpret_cast<void*>(log);
  SDL_LogSetOutputFunction(&holdLogLine, &logged_);
  logHeld_ = true;
  // Flushed before the swap, so that text already buffered reaches the real standard error and not
  // the held file.
  std::fflush(stderr);
  held_ = memfd_create("vanto-library-chatter", MFD_CLOEXEC);
  savedError_ = held_ < 0 ? -1 : dup(STDERR_FILENO);
  if (savedError_ < 0 || dup2(held_, STDERR_FILENO) < 0) {
    if (savedError_ >= 0) close(savedError_);
    if (held_ >= 0) close(held_);
    savedError_ = held_ = -1;
  }
}

LibraryChatter::~LibraryChatter() {
  release();
}

std::string LibraryChatter::release() {
  std::string said;
  if (logHeld_) {
    SDL_LogSetOutputFunction(reinterpret_cast<SDL_LogOutputFunction>(savedLog_), savedLogData_);
    logHeld_ = false;
  }
  if (held_ >= 0) {
    std::fflush(stderr);
    dup2(savedError_, STDERR_FILENO);
    close(savedError_);
    char buffer[4096];
    off_t at = 0;
    // Read by explicit offset from 0, since the writes left the file's own offset at its end.
    for (ssize_t got; (got = pread(held_, buffer, sizeof buffer, at)) > 0; at += got) {
      said.append(buffer, static_cast<std::size_t>(got));
    }
    close(held_);
    held_ = savedError_ = -1;
  }
  said += logged_;
  logged_.clear();
  while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
  return said;
}

}  // namespace media
