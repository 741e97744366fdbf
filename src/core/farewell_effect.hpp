#pragma once
// The block-drop effect of the close box; it ends the program.

#include "platform/console.hpp"

namespace vanto {

[[noreturn]] void playFarewellEffect(Console& console);

}  // namespace vanto
