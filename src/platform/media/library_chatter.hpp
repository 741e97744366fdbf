#pragma once
// What the libraries under SDL say on their own while the display is opened:
// the display libraries write to standard error as SDL tries each video driver
// ("XDG_RUNTIME_DIR is invalid ..." where no Wayland runs), and SDL logs
// through its own log. None of it means anything to a user when the display
// opens, or when none is named at all; where a named display fails, it may be
// the only explanation there is (an X server that refuses the connection).
// So it is held, and given back only for the program to show with its own
// message.

#include <string>

namespace media {

class LibraryChatter {
 public:
  // From here on, standard error and SDL's log are held.
  LibraryChatter();
  // Gives standard error and SDL's log back as they were, dropping what is held.
  ~LibraryChatter();
  LibraryChatter(const LibraryChatter&) = delete;
  LibraryChatter& operator=(const LibraryChatter&) = delete;

  // Gives them back, and answers what was said meanwhile, without a final line
  // end; "" when nothing was.
  std::string release();

 private:
  int savedError_ = -1;
  int held_ = -1;
  bool logHeld_ = false;
  void* savedLog_ = nullptr;  // SDL's log output function, as it was
  void* savedLogData_ = nullptr;
  std::string logged_;
};

}  // namespace media
