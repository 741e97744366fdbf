#include "platform/media/stop_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace media::stop_signals {

namespace {

volatile std::sig_atomic_t stopFlag = 0;
bool installed = false;
// The pipe a stop signal writes a byte to, so that a wait on its reading end
// ends however long it was to last, whichever thread the signal reached.
int wakeEnds[2] = {-1, -1};

extern "C" void onStopSignal(int) {
  stopFlag = 1;
  if (wakeEnds[1] >= 0) {
    const int saved = errno;
    [[maybe_unused]] const auto written = write(wakeEnds[1], "s", 1);
    errno = saved;
  }
}

}  // namespace

void install() {
  if (installed) return;
  installed = true;
  if (pipe2(wakeEnds, O_NONBLOCK | O_CLOEXEC) != 0) wakeEnds[0] = wakeEnds[1] = -1;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress returns early and sees the flag.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A hang-up ends the program as SIGTERM does: the front-end's terminal
  // closing reaches only the front-end's own process group, which then ends
  // the game's group with SIGTERM and SIGHUP, and the game keeps its save.
  sigaction(SIGHUP, &action, nullptr);
  // A parent may hand its blocked signals on; held back here, a stop would
  // wait for ever and never reach the handler that ends the program well.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGHUP);
  pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

int wakeDescriptor() {
  return wakeEnds[0];
}

bool stopRequested() {
  return stopFlag != 0;
}

}  // namespace media::stop_signals
