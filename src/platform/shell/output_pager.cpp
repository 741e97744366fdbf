#include "platform/shell/output_pager.hpp"

#include <algorithm>

namespace vanto {

OutputPager::OutputPager(ShellHost& host)
    : host_(host),
      pageRows_(std::max(kLastRow - host.shellCursorRow(), 1)),
      column_(std::clamp(host.shellCursorColumn(), 1, kColumns)) {}

void OutputPager::write(const std::string& cp850Text) {
  std::string piece;
  for (char c : cp850Text) {
    // A character past column 80 lands on the next row, as the console wraps it.
    if (c != '\n' && column_ > kColumns) {
      ++rowsDone_;
      column_ = 1;
    }
    if (column_ == 1 && rowsDone_ >= pageRows_) {
      if (!piece.empty()) host_.shellPrint(piece);
      piece.clear();
      pause();
    }
    piece += c;
    if (c == '\n') {
      ++rowsDone_;
      column_ = 1;
    } else {
      ++column_;
    }
  }
  if (!piece.empty()) host_.shellPrint(piece);
}

void OutputPager::pause() {
  host_.shellPrint("-- Mais --");
  for (int run = 0; run < childRuns_; ++run) host_.childEnded();
  host_.shellPagerWaiting();
  host_.shellWaitKey();
  host_.shellPagerDone();
  for (int run = 0; run < childRuns_; ++run) host_.childStarting();
  host_.shellBlankCursorRow();
  rowsDone_ = 0;
  pageRows_ = kLastRow - 1;
  column_ = 1;
}

}  // namespace vanto
