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

// The box of the "■" mark at text cell (row, column), both 1-based: the glyph's
// area inside its 8x16 cell, one pixel in from the cell's left and right edges,
// four pixels below its top and seven pixels high. Every mark uses it but those
// listed below.
constexpr HitBox markBox(int row, int column) {
  return {8 * column - 7, 8 * column - 2, 16 * row - 12, 16 * row - 6};
}

// The marks whose boxes do not follow markBox. They keep the bounds that a click
// on them has always used, so a user's aim stays right.
namespace irregular_boxes {

// "■CONTINUAR" of the sound screen, (11, 25): two pixels deeper than the glyph.
inline constexpr HitBox kSoundContinue{193, 198, 164, 172};
// The fifth and sixth mode lines of the video screen, (11, 7) and (12, 7): two
// pixels higher than the glyph.
inline constexpr HitBox kVideoMode4{49, 54, 162, 168};
inline constexpr HitBox kVideoMode5{49, 54, 178, 184};
// "Trocar GIF de fundo" of the video screen, (14, 7): one pixel higher, and a
// pixel taller, than the glyph.
inline constexpr HitBox kVideoBackground{49, 54, 211, 218};

}  // namespace irregular_boxes

}  // namespace vanto
