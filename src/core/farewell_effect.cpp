#include "core/farewell_effect.hpp"

namespace vanto {

// Ends at once until the block drops are drawn here.
void playFarewellEffect(Console& console) { console.endProgram(); }

}  // namespace vanto
