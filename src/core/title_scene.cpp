#include "core/title_scene.hpp"

namespace vanto {

// Draws nothing until the fight is drawn here.
void playTitleScene(Console&, const ProgramState&) {}

}  // namespace vanto
