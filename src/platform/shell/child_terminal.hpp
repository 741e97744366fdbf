#pragma once
// The terminal the program was started from, lent to a child while it runs, as
// a shell lends it to the program it runs in the foreground: a child that reads
// the terminal (a wrapper that calls sudo) would otherwise be stopped by the
// system for as long as it waits.

#include <sys/types.h>

namespace vanto {

class ChildTerminal {
 public:
  // Opens the controlling terminal, when there is one.
  ChildTerminal();
  // Takes the terminal back, if it was lent.
  ~ChildTerminal();
  ChildTerminal(const ChildTerminal&) = delete;
  ChildTerminal& operator=(const ChildTerminal&) = delete;

  // Makes `group` the terminal's foreground, when the program's own group holds
  // it now; a program started in the background has nothing to lend.
  void lendTo(pid_t group);
  // Whether `group` is the terminal's foreground.
  bool isForeground(pid_t group) const;
  // Gives the foreground back to the program's own group, if it was lent.
  void takeBack();

 private:
  int fd_ = -1;
  bool lent_ = false;
};

}  // namespace vanto
