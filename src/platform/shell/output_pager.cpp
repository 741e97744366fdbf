#include "platform/shell/output_pager.hpp"

#include <algorithm>

#include "platform/text/cp850.hpp"

namespace vanto {

namespace {

constexpr char32_t kEscape = 0x1B;

// A key that types a character the screen can show: the start of a name. The
// keys without a character (arrows, function keys) come as private-use code
// points, which the code page holds none of.
bool typesACharacter(char32_t key) {
  if (key < 0x20 || key == 0x7F || key == U' ') return false;
  return key < 0x80 || cp850::fromUnicode(key).has_value();
}

}  // namespace

OutputPager::OutputPager(ShellHost& host)
    : host_(host),
      // Output that starts on the last rows has no room for pages of its own
      // there; its later pages take the whole screen.
      pageTop_(host.shellCursorRow() <= kLastRow - 2 ? std::max(host.shellCursorRow(), 1) : 1),
      pageRows_(std::max(kLastRow - host.shellCursorRow(), 1)),
      column_(std::clamp(host.shellCursorColumn(), 1, kColumns)) {}

void OutputPager::rowDone() {
  lastRows_.push_back(std::move(rowUnderWay_));
  rowUnderWay_.clear();
  if (lastRows_.size() > static_cast<std::size_t>(kLastRow)) lastRows_.pop_front();
  ++rowsDone_;
  column_ = 1;
}

void OutputPager::write(const std::string& cp850Text) {
  if (ending_ != Ending::Running) return;
  std::string piece;
  for (char c : cp850Text) {
    // A character past column 80 lands on the next row, as the console wraps it.
    if (c != '\n' && column_ > kColumns) rowDone();
    if (column_ == 1 && rowsDone_ >= pageRows_) {
      if (!piece.empty()) host_.shellPrint(piece);
      piece.clear();
      if (!pause()) return;
    }
    piece += c;
    if (c == '\n') {
      rowDone();
    } else {
      rowUnderWay_ += c;
      ++column_;
    }
  }
  if (!piece.empty()) host_.shellPrint(piece);
}

bool OutputPager::pause() {
  ++pauses_;
  host_.shellPrint("-- Mais --");
  for (int run = 0; run < childRuns_; ++run) host_.childEnded();
  host_.shellPagerWaiting();
  const char32_t key = host_.shellWaitKey();
  host_.shellPagerDone();
  for (int run = 0; run < childRuns_; ++run) host_.childStarting();
  if (key == kEscape || typesACharacter(key)) {
    host_.shellBlankRows(host_.shellCursorRow());
    if (key != kEscape) host_.shellKeepKey(key);
    ending_ = key == kEscape ? Ending::ByEscape : Ending::ByTyping;
    return false;
  }
  host_.shellBlankRows(pageTop_);
  rowsDone_ = 0;
  // A console that cannot blank the page has scrolled on instead: the next page
  // is the whole screen above the last row.
  pagesInPlace_ = host_.shellCursorRow() == pageTop_;
  pageRows_ = pagesInPlace_ ? kLastRow - pageTop_ : kLastRow - 1;
  column_ = 1;
  return true;
}

void OutputPager::finish() {
  if (pauses_ == 0) return;
  // Spaces and Enters meant for pages that never came; a name typed ahead, or
  // the rest of one begun at the prompt, stays.
  if (ending_ != Ending::ByTyping) host_.shellDropPagingKeys();
  if (ending_ != Ending::Running || !pagesInPlace_) return;
  // The page as it stands, or as many rows as it holds when it is short of them.
  const std::size_t underWay = rowUnderWay_.empty() ? 0 : 1;
  const std::size_t fullRows = static_cast<std::size_t>(pageRows_) - underWay;
  if (static_cast<std::size_t>(rowsDone_) >= fullRows) return;
  std::string page;
  const std::size_t shown = std::min(fullRows, lastRows_.size());
  for (auto row = lastRows_.end() - static_cast<std::ptrdiff_t>(shown); row != lastRows_.end();
       ++row) {
    page += *row + "\n";
  }
  page += rowUnderWay_;
  host_.shellBlankRows(pageTop_);
  host_.shellPrint(page);
  rowsDone_ = static_cast<int>(shown);
}

}  // namespace vanto
