#pragma once
// The "|more" pager. Output pages in place, on the rows from the one where it
// started down to the last, so that the rows above it (a screen's header and
// prompts) never scroll away. When a page is full it shows "-- Mais --" on the
// last row and waits for a key: space, Enter or any key without a character
// goes on, blanking the page and going on at its top. Escape ends the output
// there: the prompt is wiped and whatever follows is dropped. A key with a
// character ends it the same way and is kept for whatever the user types next,
// as its first character: the user who starts typing a name at the prompt has
// seen enough of the listing. The prompt comes only when more output follows,
// so output that just fits never waits. While it waits, a child whose output it
// is stands still (its output pipe fills up), and the window, not the child,
// has the keyboard.
//
// Output that paged and ran to its end shows its last page full: the final
// rows, as many as a page holds, so that the last names stand above what comes
// next and not only the last few. The spaces and Enters pressed ahead for more
// pages than there were never reach what comes next.

#include <deque>
#include <string>

#include "platform/shell/command_interpreter.hpp"
#include "platform/shell/shell_output.hpp"

namespace vanto {

class OutputPager : public ShellOutput {
 public:
  static constexpr int kLastRow = 30;
  static constexpr int kColumns = 80;

  explicit OutputPager(ShellHost& host);
  void write(const std::string& cp850Text) override;
  void childStarted() override { ++childRuns_; }
  void childEnded() override { --childRuns_; }
  // The output has ended: the last page is drawn again full, and the keys
  // pressed ahead for pages are let go of.
  void finish();

 private:
  enum class Ending { Running, ByEscape, ByTyping };

  // Waits at the prompt; false when the user ends the output there.
  bool pause();
  void rowDone();

  ShellHost& host_;
  int pageTop_;               // the row where every page after the first starts
  int pageRows_;              // rows a page may complete before the prompt
  int rowsDone_ = 0;          // rows completed on this page
  int column_;                // where the next character lands, 1-based; 81 = past the end
  int childRuns_ = 0;         // child runs open around the output now
  int pauses_ = 0;            // prompts shown so far
  bool pagesInPlace_ = true;  // the console blanks a page rather than scrolling on
  Ending ending_ = Ending::Running;
  // The rows completed last, at most a page of them, and the row under way: what
  // the last page shows when it is drawn again.
  std::deque<std::string> lastRows_;
  std::string rowUnderWay_;
};

}  // namespace vanto
