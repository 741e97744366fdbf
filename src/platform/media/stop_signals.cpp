#include "platform/media/stop_signals.hpp"

#include <csignal>

namespace media::stop_signals {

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
  // A hang-up ends the program as SIGTERM does: the front-end's terminal
  // closing reaches only the front-end's own process group, which then ends
  // the game's group with SIGTERM and SIGHUP, and the game keeps its save.
  sigaction(SIGHUP, &action, nullptr);
}

bool stopRequested() {
  return stopFlag != 0;
}

}  // namespace media::stop_signals
