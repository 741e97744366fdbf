#pragma once
// The three phases of the title scene, played in this order by playTitleScene.
// Kept apart so the tests can look at the screen between them.

#include "platform/console.hpp"

namespace vanto::title {

// Both fighters stand; dots gather on their fists to a rising run of tones.
void playGathering(Console& console, int rightAccentColor);
// They turn sideways and pull back; a ball grows between each pair of fists.
void playWindUp(Console& console);
// The fireballs fly; the right one drains the left health bar and wipes through
// the left fighter.
void playFireballs(Console& console, int rightAccentColor);

}  // namespace vanto::title
