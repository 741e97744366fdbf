#pragma once
// A clickable rectangle in raster pixels, bounds included. A hit needs the
// pointer inside and the left button held at the moment of the poll; there is no
// press or release edge, so a held button repeats the action on every poll.

#include "input/mouse_service.hpp"

namespace vanto {

struct HitBox {
  int x1, x2, y1, y2;

  bool contains(const MouseState& m) const {
    return m.x >= x1 && m.x <= x2 && m.y >= y1 && m.y <= y2;
  }
  bool hitBy(const MouseState& m) const { return m.leftButton == -1 && contains(m); }
};

}  // namespace vanto
