#include "platform/shell/output_pager.hpp"

#include <algorithm>

namespace vanto {

namespace {

constexpr char32_t kEscape = 0x1B;

bool endsTheOutput(char32_t key) {
  return key == kEscape || key == U'q' || key == U'Q';
}

}  // namespace

OutputPager::OutputPager(ShellHost& host)
    : host_(host),
      // Output that starts on the last rows has no room for pages of its own
      // there; its later pages take the whole screen.
      pageTop_(host.shellCursorRow() <= kLastRow - 2 ? std::max(host.shellCursorRow(), 1) : 1),
      pageRows_(std::max(kLastRow - host.shellCursorRow(), 1)),
      column_(std::clamp(host.shellCursorColumn(), 1, kColumns)) {}

void OutputPager::write(const std::string& cp850Text) {
  if (cutShort_) return;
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
      if (!pause()) return;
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

bool OutputPager::pause() {
  host_.shellPrint("-- Mais --");
  for (int run = 0; run < childRuns_; ++run) host_.childEnded();
  host_.shellPagerWaiting();
  const char32_t key = host_.shellWaitKey();
  host_.shellPagerDone();
  for (int run = 0; run < childRuns_; ++run) host_.childStarting();
  if (endsTheOutput(key)) {
    host_.shellBlankRows(host_.shellCursorRow());
    cutShort_ = true;
    return false;
  }
  host_.shellBlankRows(pageTop_);
  rowsDone_ = 0;
  // A console that cannot blank the page has scrolled on instead: the next page
  // is the whole screen above the last row.
  pageRows_ = host_.shellCursorRow() == pageTop_ ? kLastRow - pageTop_ : kLastRow - 1;
  column_ = 1;
  return true;
}

}  // namespace vanto
