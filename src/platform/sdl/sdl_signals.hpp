#pragma once
// SIGINT, SIGTERM and SIGHUP end the program at once but cleanly: the handler only sets a
// flag, and the window's next event pass turns it into ProgramEnded, so the stack
// unwinds and every open file is left whole.

namespace vanto::sdl_signals {

// Installs the handlers (once; later calls do nothing).
void install();
// True once SIGINT, SIGTERM or SIGHUP has arrived.
bool stopRequested();

}  // namespace vanto::sdl_signals
