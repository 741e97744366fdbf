#pragma once
// The "|more" pager. When the output has filled the screen from the row where it
// started down to the row above the last, it shows "-- Mais --" on the last row,
// waits for a key, blanks that row and goes on from there; every later page is
// one screen less that row. The prompt comes only when more output follows, so a
// listing that just fits never waits. While it waits, a child whose output it
// is stands still (its output pipe fills up), and the window, not the child,
// has the keyboard.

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
  void pause();

  ShellHost& host_;
  int pageRows_;       // rows a page may complete before the prompt
  int rowsDone_ = 0;   // rows completed on this page
  int column_;         // where the next character lands, 1-based; 81 = past the end
  int childRuns_ = 0;  // child runs open around the output now
};

}  // namespace vanto
