#pragma once
// SIGINT, SIGTERM and SIGHUP end the program at once but cleanly: the handler
// only sets a flag, and the program's next look at it (its event pass) ends the
// run, so the stack unwinds and every open file is left whole. A waiting
// program looks often: a signal cannot wake SDL's own waits.

namespace media::stop_signals {

// Installs the handlers (once; later calls do nothing) and lets the three
// signals through, should the process have been started with them blocked.
void install();
// Readable once a stop signal has come (never read from: it stays readable), or
// -1 when there is none to wait on: a wait on it ends for the stop.
int wakeDescriptor();
// True once SIGINT, SIGTERM or SIGHUP has arrived.
bool stopRequested();

}  // namespace media::stop_signals
