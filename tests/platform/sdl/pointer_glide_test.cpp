// The gamepad's pointer moves: nothing inside the dead zone, faster the further
// the stick leans and the longer the push is held, fractions of a pixel carried
// from step to step.

#include "platform/sdl/pointer_glide.hpp"

#include <gtest/gtest.h>

namespace vanto {
namespace {

struct Travel {
  int dx = 0;
  int dy = 0;
};

// Holds `push` for `seconds` in steps of `step` seconds, as the polls would.
Travel hold(PointerGlide& glide, const PadPush& push, double seconds, double step = 0.01) {
  Travel travel;
  for (double t = 0; t < seconds - 1e-9; t += step) {
    PointerGlide::Move move = glide.step(push, step);
    travel.dx += move.dx;
    travel.dy += move.dy;
  }
  return travel;
}

TEST(PointerGlide, AStickInsideItsDeadZoneMovesNothing) {
  for (PadPush push : {PadPush{7999, 0}, PadPush{-7999, 0}, PadPush{0, 7999}, PadPush{5600, -5600},
                       PadPush{0, 0}}) {
    PointerGlide glide;
    Travel travel = hold(glide, push, 2.0);
    EXPECT_EQ(travel.dx, 0) << push.stickX << "," << push.stickY;
    EXPECT_EQ(travel.dy, 0) << push.stickX << "," << push.stickY;
  }
}

TEST(PointerGlide, AFullPushSpeedsUpFromTheStartSpeedToTheTopSpeed) {
  PointerGlide glide;
  PadPush right{32767, 0};
  Travel first = hold(glide, right, 0.1);
  Travel ramp = hold(glide, right, 0.9);
  Travel top = hold(glide, right, 0.5);
  EXPECT_EQ(first.dy, 0);
  EXPECT_EQ(top.dy, 0);
  // The first tenth of a second near the start speed, the last half second at
  // the top speed, every pixel of it.
  EXPECT_NEAR(first.dx, 0.1 * (PointerGlide::kStartSpeed + 0.05 * 560), 1.0);
  EXPECT_NEAR(top.dx, 0.5 * PointerGlide::kTopSpeed, 1.0);
  EXPECT_GT(ramp.dx, 0.9 * PointerGlide::kStartSpeed);
  EXPECT_LT(ramp.dx, 0.9 * PointerGlide::kTopSpeed);
  // Up and to the left are the negative directions.
  PointerGlide other;
  Travel back = hold(other, PadPush{-32768, -32768}, 0.5);
  EXPECT_LT(back.dx, 0);
  EXPECT_EQ(back.dx, back.dy);
}

TEST(PointerGlide, ASmallLeanMovesSlowerThanAFullOne) {
  PointerGlide half, full;
  Travel slow = hold(half, PadPush{20000, 0}, 1.0);
  Travel fast = hold(full, PadPush{32767, 0}, 1.0);
  EXPECT_GT(slow.dx, 0);
  EXPECT_LT(slow.dx * 3, fast.dx);
}

TEST(PointerGlide, TheDpadPushesFullyAndItsDiagonalsEvenly) {
  PointerGlide glide;
  PadPush downLeft;
  downLeft.down = downLeft.left = true;
  Travel travel = hold(glide, downLeft, 0.5);
  EXPECT_LT(travel.dx, 0);
  EXPECT_EQ(travel.dy, -travel.dx);
  PointerGlide straight;
  PadPush up;
  up.up = true;
  Travel upward = hold(straight, up, 0.5);
  PointerGlide stick;
  Travel byStick = hold(stick, PadPush{0, -32768}, 0.5);
  EXPECT_EQ(upward.dx, 0);
  EXPECT_EQ(upward.dy, byStick.dy);
}

TEST(PointerGlide, LettingGoStartsTheNextPushSlowAgain) {
  PointerGlide fresh;
  Travel firstTime = hold(fresh, PadPush{32767, 0}, 0.2);
  PointerGlide glide;
  hold(glide, PadPush{32767, 0}, 2.0);
  hold(glide, PadPush{0, 0}, 0.05);
  Travel again = hold(glide, PadPush{32767, 0}, 0.2);
  EXPECT_EQ(again.dx, firstTime.dx);
}

TEST(PointerGlide, TinyStepsAddUpAndALongStepDoesNotJump) {
  PointerGlide glide;
  PadPush right{32767, 0};
  // A thousand polls a second move a tenth of a pixel each at first.
  Travel travel = hold(glide, right, 0.5, 0.001);
  EXPECT_GE(travel.dx, 0.5 * PointerGlide::kStartSpeed);
  // A poll after the program was busy for seconds moves as after a tenth of one.
  PointerGlide busy;
  PointerGlide::Move move = busy.step(right, 5.0);
  EXPECT_LE(move.dx, PointerGlide::kTopSpeed * PointerGlide::kLongestStep);
  EXPECT_GT(move.dx, 0);
}

}  // namespace
}  // namespace vanto
