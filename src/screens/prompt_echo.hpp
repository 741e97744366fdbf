#pragma once
// What a prompt leaves on the screen, and the blanks that take it away again.
// inputLine echoes the prompt and the typed line where the cursor stands and runs
// on into the rows below when they are longer than the row; a screen that blanks
// or redraws that place afterwards has to cover all of it, or a tail of a long
// entry stays standing.

#include <cstddef>
#include <string>

#include "platform/console.hpp"

namespace vanto {

// The cells a prompt covers once `entry` has been typed at it: the prompt, the
// "? " that form B adds, and the echoed entry.
std::size_t echoCells(const std::string& prompt, PromptForm form, const std::string& entry);

// `blank`, the text a screen prints in colour 0 over the place (blanks, or its
// prompt text followed by blanks), grown with blanks until it covers `cells`.
std::string blankCovering(std::string blank, std::size_t cells);

// How many rows below its own a text of `cells` printed from `column` runs onto.
int rowsRunOnto(int column, std::size_t cells);

}  // namespace vanto
