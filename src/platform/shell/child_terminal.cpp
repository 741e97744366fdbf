#include "platform/shell/child_terminal.hpp"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace vanto {

namespace {

// Sets the terminal's foreground with SIGTTOU held, as a shell does: a group
// that is not in the foreground (ours, once the terminal is lent) may set it
// only so, and would otherwise be stopped for trying. Holding the signal in this
// thread is enough: the system looks at the caller's own signal mask.
void setForeground(int fd, pid_t group) {
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &ttou, &before);
  tcsetpgrp(fd, group);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

ChildTerminal::ChildTerminal() : fd_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}

ChildTerminal::~ChildTerminal() {
  takeBack();
  if (fd_ >= 0) ::close(fd_);
}

void ChildTerminal::lendTo(pid_t group) {
  if (fd_ < 0 || lent_ || tcgetpgrp(fd_) != getpgrp()) return;
  setForeground(fd_, group);
  lent_ = tcgetpgrp(fd_) == group;
}

bool ChildTerminal::isForeground(pid_t group) const {
  return fd_ >= 0 && tcgetpgrp(fd_) == group;
}

void ChildTerminal::takeBack() {
  if (!lent_) return;
  lent_ = false;
  setForeground(fd_, getpgrp());
}

}  // namespace vanto
