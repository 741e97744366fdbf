/*
 * Plays the phases in order on one console; the second and third clear the screen themselves.
 */
#include "core/title_scene.hpp"

#include "core/title_scene_phases.hpp"

namespace vanto {

void playTitleScene(Console& console, const ProgramState& state) {
  title::playGathering(console, state.rightAccentColor);
  title::playWindUp(console);
  title::playFireballs(console, state.rightAccentColor);
}

}  // namespace vanto
