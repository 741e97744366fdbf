#pragma once
// Runs the game and waits for it. The game gets a process group of its own, so
// that everything it starts (an mgba that is itself a script, say) can be asked
// to end with it.

#include <string>
#include <vector>

namespace nirk {

// How long the game has to end after a request before its group is killed.
// The front-end that started the bridge waits a little longer than this before
// it kills the bridge, so the group is gone by then.
inline constexpr int kEndGraceMilliseconds = 2000;

// Starts `command` (the program's path first) with an argument vector, never a
// shell, and waits for it. A request to end the bridge (SIGTERM, SIGINT,
// SIGHUP: the front-end closing, a log-out, Ctrl+C) is passed on to the game's
// whole group, so that mgba can write the save file before it goes; what is
// still there `graceMilliseconds` later is killed. Answers the game's exit
// status, 128 + the signal that ended it, or 127 when it could not start.
int runGame(const std::vector<std::string>& command, int graceMilliseconds = kEndGraceMilliseconds);

}  // namespace nirk
