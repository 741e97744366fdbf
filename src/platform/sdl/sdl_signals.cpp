#include "platform/sdl/sdl_signals.hpp"

#include <csignal>

namespace vanto::sdl_signals {

namespace {

volatile std::sig_atomic_t stopFlag = 0;
bool installed = false;

extern "C" void onStopSignal(int) {
  stopFlag = 1;
}

}  // namespace

void install() {
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress returns early and sees the flag.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // The terminal Vanto was started from closing: its hang-up reaches only
  // Vanto's own process group, not the group a game runs in, so Vanto must end
  // the game itself before it goes.
  sigaction(SIGHUP, &action, nullptr);
}

bool stopRequested() {
  return stopFlag != 0;
}

}  // namespace vanto::sdl_signals
