#include "core/title_scene_phases.hpp"
#include "core/title_templates.hpp"

namespace vanto::title {

namespace {

constexpr int kLargestBall = 8;

}  // namespace

void playWindUp(Console& console) {
  const Fighter left = leftFighter();
  // Nothing of this phase is in the right fighter's accent colour: its growing
  // ball is always yellow.
  const Fighter right = rightFighter(kYellow);

  console.clearScreen();
  profileFace(console, left.cx, left.s, left.eyeColour);
  profileFace(console, right.cx, right.s, right.eyeColour);
  labels(console, "MELDAX", "PLOK");
  healthBar(console, left.barLeft, {7, 4});
  figure(console, left.cx, left.s, Pose::WindUp);
  healthBar(console, right.barLeft, {457, 4});
  figure(console, right.cx, right.s, Pose::WindUp);

  // The growing balls stay concentric outlines: from radius 1 on the paint
  // starts on the centre pixel the radius-0 circle has already set.
  for (int r = 0; r <= kLargestBall; ++r) {
    const float radius = static_cast<float>(r);
    disc(console, {65, 207}, radius, kBlue);
    disc(console, {575, 207}, radius, kYellow);
    console.busyDelay(2200);
    console.playTone(static_cast<float>(480 + 5 * r), static_cast<float>(1500 + 5 * r) / 500.0f);
  }
  console.busyDelay(500);
}

}  // namespace vanto::title
