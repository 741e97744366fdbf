#pragma once
// The "|more" pager. Output pages in place, on the rows from the one where it
// started down to the last, so that the rows above it (a screen's header and
// prompts) never scroll away. When a page is full it shows "-- Mais --" on the
// last row and waits for a key; then it blanks the page and goes on at its top.
// Escape or "q" at the prompt ends the output there instead: the prompt is
// wiped and whatever follows is dropped. The prompt comes only when more output
// follows, so output that just fits never waits. While it waits, a child whose
// output it is stands still (its output pipe fills up), and the window, not the
// child, has the keyboard.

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

 private:
  // Waits at the prompt; false when the user ends the output there.
  bool pause();

  ShellHost& host_;
  int pageTop_;            // the row where every page after the first starts
  int pageRows_;           // rows a page may complete before the prompt
  int rowsDone_ = 0;       // rows completed on this page
  int column_;             // where the next character lands, 1-based; 81 = past the end
  int childRuns_ = 0;      // child runs open around the output now
  bool cutShort_ = false;  // the user ended the output: the rest is dropped
};

}  // namespace vanto
