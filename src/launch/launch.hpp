#pragma once
// The emulator run behind "■EXECUTAR".

#include "core/program_state.hpp"
#include "platform/console.hpp"

namespace vanto {

// Builds the command line, shows what is passed, runs it, waits for a new key
// and answers the start-up, which keeps the settings as they are so that the
// next launch repeats the same command line.
Screen launchEmulator(Console& console, ProgramState& state);

}  // namespace vanto
