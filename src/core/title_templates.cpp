/*
 * Draws the fighters, health bars and fireballs at fixed raster positions. A phase takes a Fighter
 * from leftFighter or rightFighter and passes its centre line and facing sign on; multiplying an x
 * offset by that sign mirrors a shape. Filled shapes are outlined before they are painted, and
 * later shapes cover earlier ones, so the order of calls matters. The only thing carried between
 * calls is the picture itself, which fireballFrame builds on.
 */
#include "core/title_templates.hpp"

namespace vanto::title {

namespace {

constexpr float kHeadRadius = 15.0f;
constexpr float kFistRadius = 9.0f;
constexpr float kEyeRadius = 3.0f;
constexpr float kPupilRadius = 1.4f;
constexpr float kEyeY = 154.0f;
constexpr float kMouthY = 165.0f;
// With kFireballRadius this spans y 190 to 230, numbers the fireball functions write out for their
// edges, so they must change together.
constexpr float kFireballY = 210.0f;
constexpr float kFireballRadius = 20.0f;

// The half of a fireball's outline that faces the opponent.
ArcAngles facingHalf(int s) {
  constexpr float kBottom = 4.71f;
  constexpr float kTop = 1.57f;
  // Angles are in radians and run counter-clockwise: from 4.71 through zero to 1.57 is the right
  // half, and the swapped pair gives the left half.
  return s > 0 ? ArcAngles{kBottom, kTop} : ArcAngles{kTop, kBottom};
}

void line(Console& console, Point from, Point to, int colour = kDefaultColour) {
  console.drawLine(from.x, from.y, to.x, to.y, colour);
}

void legs(Console& console, float cx) {
  line(console, {cx, 260}, {cx + 20, 310});
  line(console, {cx, 260}, {cx - 20, 310});
}

// A small filled box fist: its outline and a paint from inside.
void boxFist(Console& console, Point corner1, Point corner2, Point inside) {
  console.drawBox(corner1.x, corner1.y, corner2.x, corner2.y, kDefaultColour);
  console.paint(inside.x, inside.y, kDefaultColour, kDefaultColour);
}

}  // namespace

Fighter leftFighter() {
  return Fighter{.cx = 95,
                 .s = +1,
                 .eyeColour = kLightBlue,
                 .accent = kBlue,
                 .coreColour = kCyan,
                 .barLeft = 1,
                 .restX = 154};
}

// Centre lines and rest positions mirror the left fighter's about x = 320 (95 + 545 = 640, 154 +
// 486 = 640), but the bar does not: it covers 431 to 631 against 1 to 201.
Fighter rightFighter(int accentColour) {
  return Fighter{.cx = 545,
                 .s = -1,
                 .eyeColour = kRed,
                 .accent = accentColour,
                 .coreColour = kGreen,
                 .barLeft = 431,
                 .restX = 486};
}

void disc(Console& console, Point centre, float radius, int colour, float aspect) {
  console.drawCircle(centre.x, centre.y, radius, colour, kFullCircle, aspect);
  console.paint(centre.x, centre.y, colour, kDefaultColour);
}

void circle(Console& console, Point centre, float radius, int colour, float aspect) {
  console.drawCircle(centre.x, centre.y, radius, colour, kFullCircle, aspect);
}

void frontFace(Console& console, float cx, int eyeColour) {
  disc(console, {cx - 5, kEyeY}, kEyeRadius, eyeColour, kFlatAspect);
  disc(console, {cx + 5, kEyeY}, kEyeRadius, eyeColour, kFlatAspect);
  line(console, {cx - 2, kMouthY}, {cx + 2, kMouthY}, kYellow);
  // The pupils come after the eyes, whose paint would otherwise cover them.
  disc(console, {cx - 5, kEyeY}, kPupilRadius, kBlack);
  disc(console, {cx + 5, kEyeY}, kPupilRadius, kBlack);
}

void profileFace(Console& console, float cx, int s, int eyeColour) {
  const float eyeX = cx + 8 * s;
  disc(console, {eyeX, kEyeY}, kEyeRadius, eyeColour, kFlatAspect);
  // For the left fighter this runs from x 102 to 106; playFireballs blacks it out with those
  // literal numbers when the mouth opens.
  line(console, {cx + 7 * s, kMouthY}, {cx + 11 * s, kMouthY}, kYellow);
  disc(console, {eyeX, kEyeY}, kPupilRadius, kBlack);
}

void labels(Console& console, const std::string& left, const std::string& right) {
  console.locate(3, 2);
  console.printLine(left);
  console.locate(3, 74);
  console.printLine(right);
}

// paintPoint must lie inside the inner frame, or the fill lands outside the bar. For x0 = 1 that
// means x 3 to 199 and y 3 to 19.
void healthBar(Console& console, float x0, Point paintPoint) {
  console.drawBox(x0, 1, x0 + 200, 21, kWhite);
  console.drawBox(x0 + 1, 2, x0 + 199, 20, kLightRed);
  console.paint(paintPoint.x, paintPoint.y, kLightRed, kDefaultColour);
}

void figure(Console& console, float cx, int s, Pose pose) {
  console.drawCircle(cx, 160, kHeadRadius, kYellow, kFullCircle, kRoundAspect);
  line(console, {cx, 175}, {cx, 260});
  switch (pose) {
    case Pose::Stance:
      line(console, {cx, 200}, {cx - 15, 230});
      line(console, {cx, 200}, {cx + 15, 230});
      legs(console, cx);
      disc(console, {cx - 20, 240}, kFistRadius, kDefaultColour);
      disc(console, {cx + 20, 240}, kFistRadius, kDefaultColour);
      break;
    case Pose::WindUp:
      // The fists leave room for playWindUp's ball: for cx = 95 they span x 60 to 70 and end at y
      // 197 and start again at 218, while the ball at (65, 207) grows to y 199 to 215.
      line(console, {cx, 190}, {cx - 25 * s, 195});
      boxFist(console, {cx - 25 * s, 193}, {cx - 35 * s, 197}, {cx - 30 * s, 195});
      line(console, {cx, 205}, {cx - 15 * s, 220});
      line(console, {cx - 15 * s, 220}, {cx - 25 * s, 220});
      boxFist(console, {cx - 25 * s, 222}, {cx - 35 * s, 218}, {cx - 30 * s, 220});
      legs(console, cx);
      break;
    case Pose::Throw:
      line(console, {cx, 205}, {cx + 30 * s, 205});
      line(console, {cx, 215}, {cx + 30 * s, 215});
      legs(console, cx);
      // With s = -1 the corners run right to left, 515 to 510 for cx = 545, so drawBox must take
      // them in either order.
      boxFist(console, {cx + 30 * s, 205}, {cx + 35 * s, 195}, {cx + 32 * s, 200});
      boxFist(console, {cx + 30 * s, 215}, {cx + 35 * s, 225}, {cx + 32 * s, 220});
      break;
  }
}

// Dots start 30 pixels from the fist centre and would meet it at step 30. At step 23 with cx = 95
// the first fist, centred on (75, 240), has them at (75, 233), (68, 240) and (75, 247), inside its
// radius of 9.
std::array<Point, 6> energyDots(float cx, int step) {
  std::array<Point, 6> dots{};
  std::size_t next = 0;
  for (int outward : {-1, +1}) {
    const float fx = cx + 20 * outward;
    const float i = static_cast<float>(step);
    dots[next++] = {fx, 210 + i};
    dots[next++] = {fx + (30 - i) * outward, 240};
    dots[next++] = {fx, 270 - i};
  }
  return dots;
}

void fireballAtRest(Console& console, const Fighter& fighter) {
  const float x = fighter.restX;
  const int s = fighter.s;
  const float back = x - 20 * s;
  const int f = fighter.accent;
  console.drawCircle(x, kFireballY, kFireballRadius, f, facingHalf(s), kRoundAspect);
  line(console, {x, 190}, {back, 190}, f);
  line(console, {x, 230}, {back, 230}, f);
  line(console, {back, 190}, {back, 230}, f);
  // The arc and the three lines must close the outline in this same colour first, or the paint
  // would spill out.
  console.paint(x - 10 * s, 200, f, kDefaultColour);
  // The scalloped back.
  for (float y : {200.0f, 210.0f, 220.0f}) disc(console, {back, y}, 3, kBlack);
  disc(console, {x, kFireballY}, 10, fighter.coreColour, kFlatAspect);
  // The two fighters clean the column behind the ball differently.
  if (s > 0) {
    line(console, {x - 21, 230}, {x - 21, 190}, kBlack);
  } else {
    console.drawBox(x + 21, 230, x + 22, 190, kBlack);
  }
}

void fireballFrame(Console& console, float x, int s, int colour, int core) {
  const float back = x - 20 * s;
  const ArcAngles half = facingHalf(s);
  // Two arcs one pixel apart suit playFireballs' step of two pixels. Going from x = 155 to 157
  // moves the back edge from 135 to 137, and the closing black box wipes columns 135 and 136; a
  // longer step would leave traces.
  console.drawCircle(x - s, kFireballY, kFireballRadius, colour, half, kRoundAspect);
  console.drawCircle(x, kFireballY, kFireballRadius, colour, half, kRoundAspect);
  line(console, {x, 190}, {back, 190}, colour);
  line(console, {x, 230}, {back, 230}, colour);
  // The back edge, with gaps where the scallops sit.
  line(console, {back, 190}, {back, 197}, colour);
  line(console, {back, 203}, {back, 207}, colour);
  line(console, {back, 213}, {back, 217}, colour);
  line(console, {back, 223}, {back, 230}, colour);
  // The back edge has gaps, so it cannot hold a fill. In flight this point already has the ball's
  // colour from fireballAtRest or the previous frame.
  console.paint(x - 10 * s, 200, colour, kDefaultColour);
  for (float radius : {3.0f, 4.0f}) {
    for (float y : {200.0f, 210.0f, 220.0f}) circle(console, {back, y}, radius, kBlack);
  }
  // These rings cover the old core's trailing rim: at x = 157 the previous core ended at 145,
  // which radius 11 around 156 reaches.
  circle(console, {x - s, kFireballY}, 12, colour, kFlatAspect);
  circle(console, {x - s, kFireballY}, 11, colour, kFlatAspect);
  circle(console, {x - s, kFireballY}, 10, core, kFlatAspect);
  circle(console, {x, kFireballY}, 10, core, kFlatAspect);
  // Blank the two columns the ball has just left.
  console.drawBox(x - 21 * s, 230, x - 22 * s, 190, kBlack);
}

}  // namespace vanto::title
