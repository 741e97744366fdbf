#include "core/title_scene_phases.hpp"
#include "core/title_templates.hpp"

namespace vanto::title {

namespace {

constexpr int kLastOffset = 540;     // the right ball runs off the raster by then
constexpr int kLeftBallStops = 157;  // the left ball's last frame is at offset 155
constexpr int kShoutAt = 159;        // the left fighter cries out
constexpr int kDrainStartsAt = 343;  // the right ball reaches the left bar
constexpr float kDrainStrip = 10;    // pixels drained a step
constexpr float kBarInnerLeft = 2;   // the drain stops at the bar's inner frame

// The left health bar empties from its right end, one black strip a step, until
// its inner frame is reached.
class BarDrain {
 public:
  void step(Console& console) {
    drained_ += kDrainStrip;
    if (edge_ > kBarInnerLeft) {
      console.drawBox(200, 20, 192 - drained_, 2, kBlack);
      console.paint(197 - drained_, 10, kBlack, kDefaultColour);
      edge_ = 192 - drained_;
    }
  }

 private:
  float edge_ = 100;
  float drained_ = 0;
};

}  // namespace

void playFireballs(Console& console, int rightAccentColor) {
  const Fighter left = leftFighter();
  const Fighter right = rightFighter(rightAccentColor);

  console.clearScreen();
  profileFace(console, left.cx, left.s, left.eyeColour);
  profileFace(console, right.cx, right.s, right.eyeColour);
  labels(console, "RYU", "AKUMA");
  healthBar(console, left.barLeft, {7, 4});
  figure(console, left.cx, left.s, Pose::Throw);
  fireballAtRest(console, left);
  healthBar(console, right.barLeft, {437, 4});
  figure(console, right.cx, right.s, Pose::Throw);
  fireballAtRest(console, right);

  BarDrain drain;
  for (int i = 1; i < kLastOffset; i += 2) {
    const float offset = static_cast<float>(i);
    if (i < 2) {
      console.locate(10, 37);
      console.printLine("SUPER HADUKEN");
    }
    if (i < kLeftBallStops) {
      fireballFrame(console, left.restX + offset, left.s, left.accent, left.coreColour);
    }
    if (i == kShoutAt) {
      console.locate(5, 10);
      console.printLine("PINICOOO !!!!");
      // The mouth opens.
      console.drawLine(102, 165, 106, 165, kBlack);
      circle(console, {103, 165}, 3, kYellow);
    }
    if (i >= kDrainStartsAt) drain.step(console);
    fireballFrame(console, right.restX - offset, right.s, right.accent, right.coreColour);
  }
}

}  // namespace vanto::title
