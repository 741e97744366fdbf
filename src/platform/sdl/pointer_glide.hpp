#pragma once
// How a gamepad moves the pointer: the left stick and the d-pad push it, in raster
// pixels, faster the further the stick leans and the longer it is held. A stick
// resting inside its dead zone moves nothing, so a worn stick does not creep.
//
// Pure: the caller says how long each step lasted.

namespace vanto {

// The pad as the pointer sees it: the left stick's axes as SDL gives them
// (-32768..32767, positive to the right and down) and the d-pad.
struct PadPush {
  int stickX = 0;
  int stickY = 0;
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
};

class PointerGlide {
 public:
  // Stick deflections below this (of 32767) count as resting.
  static constexpr int kDeadZone = 8000;
  // Pixels per second at full push: when the push starts, and once it has been
  // held for kRampSeconds.
  static constexpr double kStartSpeed = 80;
  static constexpr double kTopSpeed = 640;
  static constexpr double kRampSeconds = 1.0;
  // A longer step (the program was busy) counts as this long.
  static constexpr double kLongestStep = 0.1;

  struct Move {
    int dx = 0;
    int dy = 0;
  };
  // The whole pixels the pointer moves by over `seconds` of `push`; the fractions
  // are carried on to the next step.
  Move step(const PadPush& push, double seconds);

 private:
  double heldFor_ = 0;
  double restX_ = 0;
  double restY_ = 0;
};

}  // namespace vanto
