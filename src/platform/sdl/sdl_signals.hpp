#pragma once
// SIGINT and SIGTERM end the program at once but cleanly: the handler only sets a
// flag, and the window's next event pass turns it into ProgramEnded, so the stack
// unwinds and every open file is left whole.

namespace vanto::sdl_signals {

// Installs the handlers (once; later calls do nothing).
void install();
// True once SIGINT or SIGTERM has arrived.
bool stopRequested();

}  // namespace vanto::sdl_signals
