#pragma once
// The screen loop: one thread, always in exactly one screen; each screen runs
// until its user is done and answers the next one.

#include "platform/console.hpp"

namespace vanto {

// Runs the program until it ends; answers the exit status.
int runProgram(Console& console);

}  // namespace vanto
