#pragma once
// The video screen's background prompt, which its polling loop runs.

#include "core/program_state.hpp"
#include "platform/console.hpp"

namespace vanto {

// Reads the background picture file at row 18 in the current text colour, keeps
// it in `state.backgroundFile` (an empty line clears it), shows it on row 16 and
// blanks the prompt row.
void promptBackgroundFile(Console& console, ProgramState& state);

}  // namespace vanto
