#include "platform/sdl/pointer_glide.hpp"

#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

constexpr double kFullAxis = 32767.0;

struct Push {
  double x = 0;
  double y = 0;
  double strength() const { return std::hypot(x, y); }
};

// The stick's push: nothing inside the dead zone, then growing with the square of
// the lean past it, so that small leans give fine moves.
Push stickPush(int axisX, int axisY) {
  double x = std::clamp(axisX / kFullAxis, -1.0, 1.0);
  double y = std::clamp(axisY / kFullAxis, -1.0, 1.0);
  double lean = std::hypot(x, y);
  double dead = PointerGlide::kDeadZone / kFullAxis;
  if (lean <= dead) return {};
  double past = std::min((lean - dead) / (1.0 - dead), 1.0);
  double strength = past * past;
  return {x / lean * strength, y / lean * strength};
}

// The d-pad pushes fully, diagonals included.
Push padPush(const PadPush& push) {
  double x = (push.right ? 1 : 0) - (push.left ? 1 : 0);
  double y = (push.down ? 1 : 0) - (push.up ? 1 : 0);
  double length = std::hypot(x, y);
  if (length == 0) return {};
  return {x / length, y / length};
}

}  // namespace

PointerGlide::Move PointerGlide::step(const PadPush& push, double seconds) {
  Push stick = stickPush(push.stickX, push.stickY);
  Push pad = padPush(push);
  Push strongest = pad.strength() >= stick.strength() ? pad : stick;
  if (strongest.strength() == 0) {
    heldFor_ = 0;
    restX_ = restY_ = 0;
    return {};
  }
  seconds = std::clamp(seconds, 0.0, kLongestStep);
  heldFor_ += seconds;
  double speed = kStartSpeed + (kTopSpeed - kStartSpeed) * std::min(heldFor_ / kRampSeconds, 1.0);
  restX_ += strongest.x * speed * seconds;
  restY_ += strongest.y * speed * seconds;
  Move move{static_cast<int>(std::trunc(restX_)), static_cast<int>(std::trunc(restY_))};
  restX_ -= move.dx;
  restY_ -= move.dy;
  return move;
}

}  // namespace vanto
