/*
 * Draws both standing fighters, then moves twelve dots towards their fists and finally lights the
 * fists. It does not clear the screen first, so it draws over what it finds. Steps 1 to 23 sound a
 * tone and move the dots, step 24 recolours the fists, and the remaining steps only wait.
 */
#include "core/title_scene_phases.hpp"
#include "core/title_templates.hpp"

namespace vanto::title {

namespace {

constexpr int kSteps = 27;
constexpr int kToneSteps = 23;
constexpr int kFistsLightStep = 24;

// Every dot in drawing order with its colour: the left fighter's six, then the
// right fighter's six.
template <typename Draw>
void forEachDot(int step, int rightAccentColor, Draw draw) {
  const Fighter left = leftFighter();
  const Fighter right = rightFighter(rightAccentColor);
  for (const Fighter& fighter : {left, right}) {
    for (const Point& dot : energyDots(fighter.cx, step)) draw(dot, fighter.accent);
  }
}

}  // namespace

void playGathering(Console& console, int rightAccentColor) {
  const Fighter left = leftFighter();
  const Fighter right = rightFighter(rightAccentColor);

  frontFace(console, left.cx, left.eyeColour);
  frontFace(console, right.cx, right.eyeColour);
  labels(console, "MELDAX", "PLOK");
  healthBar(console, left.barLeft, {7, 4});
  figure(console, left.cx, left.s, Pose::Stance);
  healthBar(console, right.barLeft, {457, 4});
  figure(console, right.cx, right.s, Pose::Stance);

  forEachDot(0, rightAccentColor, [&](Point dot, int colour) { disc(console, dot, 2, colour); });

  for (int i = 1; i <= kSteps; ++i) {
    if (i <= kToneSteps) {
      // The pitch climbs from 502 at step 1 to 546 at step 23.
      console.playTone(static_cast<float>(500 + 2 * i), 1);
      forEachDot(i, rightAccentColor, [&](Point dot, int colour) {
        // The black ring wipes the dot's previous place: a top dot moving from y 210 to 211 leaves
        // its old rim at 208, just where radius 3 around 211 reaches.
        circle(console, dot, 3, kBlack);
        circle(console, dot, 2, colour);
      });
    }
    if (i == kFistsLightStep) {
      for (const Fighter& fighter : {left, right}) {
        disc(console, {fighter.cx - 20, 240}, 9, fighter.accent);
        disc(console, {fighter.cx + 20, 240}, 9, fighter.accent);
      }
      console.busyDelay(500);
    }
    console.busyDelay(1000);
  }
}

}  // namespace vanto::title
