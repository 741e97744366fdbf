#pragma once
// The building blocks of the title scene's stick-figure fight. Each one is a
// fixed list of Console calls; both fighters are drawn from the same blocks, the
// right one mirrored (s = -1) about x = 320. Where a colour is kDefaultColour the
// shape takes the foreground colour the scene finds, which it never sets.

#include <array>
#include <string>

#include "platform/console.hpp"

namespace vanto::title {

// The flattened circles of eyes and fireball cores.
inline constexpr float kFlatAspect = 0.6f;
inline constexpr float kRoundAspect = 1.0f;

struct Point {
  float x;
  float y;
};

// The parameters that tell the two fighters apart.
struct Fighter {
  float cx;  // centre line
  int s;     // the way the fighter faces: +1 right, -1 left
  int eyeColour;
  int accent;      // the energy dots and the fireball
  int coreColour;  // the fireball's core
  float barLeft;   // left edge of the health bar
  float restX;     // fireball centre at rest
};

Fighter leftFighter();
Fighter rightFighter(int accentColour);

// A circle outline followed by a paint of its inside up to the outline.
void disc(Console& console, Point centre, float radius, int colour, float aspect = kRoundAspect);
// An outline only.
void circle(Console& console, Point centre, float radius, int colour, float aspect = kRoundAspect);

void frontFace(Console& console, float cx, int eyeColour);
void profileFace(Console& console, float cx, int s, int eyeColour);
void labels(Console& console, const std::string& left, const std::string& right);
void healthBar(Console& console, float x0, Point paintPoint);

enum class Pose { Stance, WindUp, Throw };
void figure(Console& console, float cx, int s, Pose pose);

// The six dots that gather on a fighter's fists, at step i of the gathering
// (0 is the rest position): top, side and bottom of the inner-left fist, then of
// the other fist. Each moves one pixel a step towards its fist's centre.
std::array<Point, 6> energyDots(float cx, int step);

void fireballAtRest(Console& console, const Fighter& fighter);
// One frame of a flying fireball centred at x; it erases the two columns it has
// just left behind it.
void fireballFrame(Console& console, float x, int s, int colour, int core);

}  // namespace vanto::title
