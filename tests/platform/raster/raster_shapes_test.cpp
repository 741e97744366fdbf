// Lines, boxes, ellipse outlines and arcs: closed outlines, arc ends and clipping.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster/raster.hpp"

namespace vanto {
namespace {

using Point = std::pair<int, int>;
constexpr double kPi = std::numbers::pi;

// Holds just what landed on the raster; the clipped part of a shape is not in the set.
std::set<Point> pixelsOf(const Raster& raster, std::uint8_t colour) {
  std::set<Point> points;
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      if (raster.pixel(x, y) == colour) points.insert({x, y});
    }
  }
  return points;
}

// The number of 8-connected groups the points form.
int eightConnectedGroups(const std::set<Point>& points) {
  // Points are taken out of this copy as they are reached, so each is visited once and the loops
  // end. An empty set gives 0 groups, so a caller that expects 1 also learns that something was
  // drawn.
  std::set<Point> left = points;
  int groups = 0;
  while (!left.empty()) {
    ++groups;
    std::vector<Point> stack{*left.begin()};
    left.erase(left.begin());
    while (!stack.empty()) {
      const auto [x, y] = stack.back();
      stack.pop_back();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const auto found = left.find({x + dx, y + dy});
          if (found != left.end()) {
            // The point is copied to the stack before the erase, which makes the iterator invalid.
            stack.push_back(*found);
            left.erase(found);
          }
        }
      }
    }
  }
  return groups;
}

// ---------------------------------------------------------------- outlines

struct OutlineCase {
  float aspect;
};

class ClosedOutline : public ::testing::TestWithParam<OutlineCase> {};

// A paint started at the centre of every outline stays inside the outline's
// bounding box, for every radius from 0 to 40 and beyond.
TEST_P(ClosedOutline, PaintInsideStaysInside) {
  const float aspect = GetParam().aspect;
  for (int radius = 0; radius <= 48; ++radius) {
    SCOPED_TRACE("radius " + std::to_string(radius));
    // A fresh raster for each radius, since pixels left by a smaller outline could stop a leak in
    // a larger one.
    Raster raster;
    const int cx = 320;
    const int cy = 240;
    raster.ellipse(cx, cy, static_cast<float>(radius), aspect, 15, std::nullopt);
    // lround takes halves away from zero, and the ellipse has to agree: radius 10 at aspect 0.25
    // gives 2.5, so the top and bottom pixels are expected 3 rows from the centre.
    const long rx = std::lround(radius);
    const long ry = std::lround(radius * static_cast<double>(aspect));
    EXPECT_EQ(raster.pixel(cx + rx, cy), 15);
    EXPECT_EQ(raster.pixel(cx - rx, cy), 15);
    EXPECT_EQ(raster.pixel(cx, cy - ry), 15);
    EXPECT_EQ(raster.pixel(cx, cy + ry), 15);
    const auto outline = pixelsOf(raster, 15);
    // Corner contacts are enough for an outline, because paint passes through pixel sides only.
    // One group does not yet prove the outline closed; the paint below tests that.
    EXPECT_EQ(eightConnectedGroups(outline), 1);

    // At radius 0 the start is itself an outline pixel, so nothing is painted and the loop below
    // finds no 4.
    raster.paint(cx, cy, 4, 15);
    int inside = 0;
    for (int y = 0; y < Raster::kHeight; ++y) {
      for (int x = 0; x < Raster::kWidth; ++x) {
        if (raster.pixel(x, y) != 4) continue;
        ++inside;
        ASSERT_LE(std::abs(x - cx), rx) << "paint leaked to (" << x << ", " << y << ")";
        ASSERT_LE(std::abs(y - cy), ry) << "paint leaked to (" << x << ", " << y << ")";
      }
    }
    // A flatter outline may have no interior. Radius 1 at aspect 0.25 gives ry = 0, which puts the
    // top and bottom pixels on the centre, where the paint starts.
    if (rx >= 2 && ry >= 2) {
      EXPECT_GT(inside, 0);
    }
  }
}

// The tallest outline, radius 48 at aspect 3, reaches 144 rows from the centre at y = 240, so no
// case is clipped and a leak cannot be mistaken for an edge effect.
INSTANTIATE_TEST_SUITE_P(Aspects, ClosedOutline,
                         ::testing::Values(OutlineCase{0.6f}, OutlineCase{1.0f}, OutlineCase{1.5f},
                                           OutlineCase{0.25f}, OutlineCase{3.0f}));

TEST(Ellipse, RadiusZeroIsTheCentrePixel) {
  Raster raster;
  raster.ellipse(100, 50, 0.0f, 1.0f, 9, std::nullopt);
  EXPECT_EQ(pixelsOf(raster, 9), (std::set<Point>{{100, 50}}));
  Raster arc;
  // Arc angles make no difference at radius 0: the single pixel must still be drawn.
  arc.ellipse(100, 50, 0.0f, 1.0f, 9, ArcAngles{1.0f, 2.0f});
  EXPECT_EQ(pixelsOf(arc, 9), (std::set<Point>{{100, 50}}));
}

TEST(Ellipse, CircleIsSymmetricAndNearTheTrueRadius) {
  Raster raster;
  raster.ellipse(320, 240, 30.0f, 1.0f, 2, std::nullopt);
  for (const auto& [x, y] : pixelsOf(raster, 2)) {
    const int dx = x - 320;
    const int dy = y - 240;
    EXPECT_EQ(raster.pixel(320 - dx, y), 2);
    EXPECT_EQ(raster.pixel(x, 240 - dy), 2);
    // Swapping dx and dy mirrors the pixel about the diagonal, which holds because the aspect is
    // 1.
    EXPECT_EQ(raster.pixel(320 + dy, 240 + dx), 2) << "not symmetric about the diagonal";
    // The tolerance leaves room for rounding to whole pixels but is less than one step: a pixel on
    // the axis at 29 or 31 would fail.
    EXPECT_NEAR(std::hypot(dx, dy), 30.0, 0.75);
  }
}

TEST(Ellipse, VerticalRadiusIsRadiusTimesAspect) {
  Raster raster;
  raster.ellipse(320, 240, 20.0f, 1.5f, 3, std::nullopt);
  const auto points = pixelsOf(raster, 3);
  // The first point replaces these extremes. If nothing was drawn they remain, and the four checks
  // below fail.
  int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
  for (const auto& [x, y] : points) {
    top = std::min(top, y), bottom = std::max(bottom, y);
    left = std::min(left, x), right = std::max(right, x);
  }
  EXPECT_EQ(left, 300);
  EXPECT_EQ(right, 340);
  EXPECT_EQ(top, 210);
  EXPECT_EQ(bottom, 270);
}

// ---------------------------------------------------------------- arcs

struct ArcCase {
  std::string name;
  // Angles are in radians, counter-clockwise on the screen from the right: 0 is (20, 0) and pi / 2
  // is (0, -20). An end below the start means that the arc runs through angle 0.
  float start;
  float end;
  std::vector<Point> ends;    // offsets from the centre (y downward) that must be drawn
  std::vector<Point> absent;  // offsets that must not be drawn
};

class Arc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(Arc, DrawsItsEndsAndOnlyItsSweep) {
  const ArcCase& c = GetParam();
  const int cx = 320;
  const int cy = 240;
  const int r = 20;
  Raster raster;
  raster.ellipse(cx, cy, static_cast<float>(r), 1.0f, 14, ArcAngles{c.start, c.end});
  for (const auto& [dx, dy] : c.ends) {
    EXPECT_EQ(raster.pixel(cx + dx, cy + dy), 14) << "end (" << dx << ", " << dy << ")";
  }
  for (const auto& [dx, dy] : c.absent) {
    EXPECT_EQ(raster.pixel(cx + dx, cy + dy), 0) << "outside (" << dx << ", " << dy << ")";
  }
  const auto points = pixelsOf(raster, 14);
  EXPECT_EQ(eightConnectedGroups(points), 1);
  // WholeTurn leaves here, as 2 * pi rounded to float is slightly above the double. Further on,
  // fmod would shrink its sweep to almost 0 and nearly every pixel would seem to lie outside.
  if (std::fabs(c.end - c.start) >= 2 * kPi) return;  // the whole outline
  // Every pixel lies within the sweep, give or take the pixel nearest each end.
  double sweep = std::fmod(c.end - c.start + 4 * kPi, 2 * kPi);
  for (const auto& [x, y] : points) {
    // Rows grow downward while angles grow upward, hence the negated y.
    double angle = std::atan2(-(y - cy), x - cx);
    // The pixel's distance from the start, going counter-clockwise. fmod keeps the sign of its
    // first operand, so 4 * pi is added to make that positive: with start 4.71, the bottom pixel
    // at -1.571 gives -6.281, then 6.286, then about 0.002.
    double offset = std::fmod(angle - c.start + 4 * kPi, 2 * kPi);
    // One and a half pixels measured along the arc: 1.5 / 20 = 0.075 radians.
    const double slack = 1.5 / r;
    // A pixel just before the start has an offset a little under a whole turn, not a small
    // negative one, so the slack at that end needs the second test.
    EXPECT_TRUE(offset <= sweep + slack || offset >= 2 * kPi - slack)
        << "pixel (" << x << ", " << y << ") outside the arc";
  }
}

// 1.57 stops just short of pi / 2, yet RightHalfAcrossZero requires the top pixel (0, -20): an arc
// includes the pixel nearest its end even when the exact angle misses it.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, Arc,
    ::testing::Values(
        ArcCase{"RightHalfAcrossZero", 4.71f, 1.57f, {{0, -20}, {0, 20}, {20, 0}}, {{-20, 0}}},
        ArcCase{"LeftHalf", 1.57f, 4.71f, {{0, -20}, {0, 20}, {-20, 0}}, {{20, 0}}},
        ArcCase{"FirstQuadrant",
                0.0f,
                static_cast<float>(kPi / 2),
                {{20, 0}, {0, -20}},
                {{-20, 0}, {0, 20}}},
        ArcCase{"ThirdToFirstAcrossZero",
                static_cast<float>(1.5 * kPi),
                0.5f,
                {{0, 20}, {20, 0}},
                {{-20, 0}, {0, -20}}},
        ArcCase{"NegativeStart",
                static_cast<float>(-kPi / 2),
                0.0f,
                {{0, 20}, {20, 0}},
                {{-20, 0}, {0, -20}}},
        ArcCase{"WholeTurn",
                0.0f,
                static_cast<float>(2 * kPi),
                {{20, 0}, {0, -20}, {-20, 0}, {0, 20}},
                {}}),
    [](const auto& info) { return info.param.name; });

// The half-disc of a fireball: an arc closed by a line through its ends, painted
// from inside, stays on its side of the line.
TEST(Arc, HalfDiscClosedByALineHoldsAPaint) {
  for (const float aspect : {1.0f, 0.6f, 1.5f}) {
    SCOPED_TRACE("aspect " + std::to_string(aspect));
    Raster raster;
    const int x = 200;
    const int ry = static_cast<int>(std::lround(20 * aspect));
    raster.ellipse(x, 210, 20.0f, aspect, 12, ArcAngles{4.71f, 1.57f});
    // Checked before the line is drawn, because the line covers these two pixels and would hide a
    // missing arc end.
    EXPECT_EQ(raster.pixel(x, 210 - ry), 12);
    EXPECT_EQ(raster.pixel(x, 210 + ry), 12);
    raster.line(x, 210 - ry, x, 210 + ry, 12);
    // Arc, line and paint share colour 12, so the loop below checks the whole figure at once. A
    // leak through the line would appear as a pixel with px < 200.
    raster.paint(x + 10, 210, 12, 12);
    for (const auto& [px, py] : pixelsOf(raster, 12)) {
      ASSERT_GE(px, x);
      ASSERT_LE(px, x + 20);
      ASSERT_LE(std::abs(py - 210), ry);
    }
    // Proves that the paint took place; the loop above would also pass with the bare outline.
    EXPECT_EQ(raster.pixel(x + 10, 210), 12);
  }
}

// ---------------------------------------------------------------- lines and boxes

TEST(Line, DrawsBothEndsInEitherDirection) {
  // One single point, shallow and steep lines, a line in both directions, the long
  // corner-to-corner lines, and a vertical and a horizontal one.
  const std::vector<std::pair<Point, Point>> lines = {
      {{10, 10}, {10, 10}}, {{10, 10}, {50, 20}}, {{50, 20}, {10, 10}}, {{5, 100}, {15, 3}},
      {{0, 0}, {639, 479}}, {{639, 0}, {0, 479}}, {{30, 40}, {30, 90}}, {{90, 40}, {20, 40}}};
  for (const auto& [a, b] : lines) {
    Raster raster;
    raster.line(a.first, a.second, b.first, b.second, 7);
    EXPECT_EQ(raster.pixel(a.first, a.second), 7);
    EXPECT_EQ(raster.pixel(b.first, b.second), 7);
    const auto points = pixelsOf(raster, 7);
    EXPECT_EQ(eightConnectedGroups(points), 1);
    // A line takes one pixel for each step along its longer axis, both ends included: (10, 10) to
    // (50, 20) has 41, the single point 1. A doubled pixel at a step would make the count too
    // high.
    const int expected = std::max(std::abs(b.first - a.first), std::abs(b.second - a.second)) + 1;
    EXPECT_EQ(static_cast<int>(points.size()), expected);
  }
}

TEST(Box, DrawsTheOutlineOnly) {
  Raster raster;
  raster.box(30, 20, 10, 40, 5);  // corners in any order
  for (int x = 10; x <= 30; ++x) {
    EXPECT_EQ(raster.pixel(x, 20), 5);
    EXPECT_EQ(raster.pixel(x, 40), 5);
  }
  for (int y = 20; y <= 40; ++y) {
    EXPECT_EQ(raster.pixel(10, y), 5);
    EXPECT_EQ(raster.pixel(30, y), 5);
  }
  // Two rows of 21 pixels and two columns of the 19 between them, 80 in total, so the corners are
  // counted once and the inside must be empty.
  EXPECT_EQ(pixelsOf(raster, 5).size(), 2u * 21 + 2u * 19);
}

// ---------------------------------------------------------------- clipping

// A shape drawn across an edge of the raster leaves exactly the pixels on the
// raster that the same shape drawn fully inside has, moved.
struct ClipCase {
  std::string name;
  int dx;
  int dy;
};

class Clipping : public ::testing::TestWithParam<ClipCase> {};

void expectSameShapeMoved(const Raster& inside, const Raster& moved, int dx, int dy) {
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      // Off the raster pixel() reads 0, which is right here only because the unmoved shapes lie
      // wholly on the raster. Anything drawn beyond its edge would be missing from the expected
      // picture.
      const std::uint8_t expected = inside.pixel(x - dx, y - dy);
      ASSERT_EQ(moved.pixel(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST_P(Clipping, ShapesAcrossAnEdgeKeepTheirPixelsOnTheRaster) {
  const auto [name, dx, dy] = GetParam();
  // The shapes overlap and later colours cover earlier ones, so both rasters must be drawn in this
  // same order.
  const auto drawAll = [](Raster& r, int ox, int oy) {
    r.ellipse(320 + ox, 240 + oy, 150.0f, 1.0f, 1, std::nullopt);
    r.ellipse(320 + ox, 240 + oy, 100.0f, 0.6f, 2, ArcAngles{4.0f, 2.0f});
    r.box(200 + ox, 150 + oy, 440 + ox, 330 + oy, 3);
    r.line(170 + ox, 90 + oy, 470 + ox, 390 + oy, 4);
    // 300 across and 280 down, so its steps are uneven. Clipping that began the line anew at the
    // raster's edge could place those steps differently from the unclipped line.
    r.line(470 + ox, 100 + oy, 170 + ox, 380 + oy, 5);
    r.line(150 + ox, 240 + oy, 490 + ox, 240 + oy, 6);
    r.line(320 + ox, 80 + oy, 320 + ox, 400 + oy, 7);
  };
  Raster inside;
  drawAll(inside, 0, 0);
  Raster moved;
  drawAll(moved, dx, dy);
  expectSameShapeMoved(inside, moved, dx, dy);
}

// The moves leave part of the figure in view: with Left the big circle's centre is at x = -80 and
// its right side still reaches x = 70.
INSTANTIATE_TEST_SUITE_P(Edges, Clipping,
                         ::testing::Values(ClipCase{"Left", -400, 0}, ClipCase{"Right", 400, 0},
                                           ClipCase{"Top", 0, -300}, ClipCase{"Bottom", 0, 300},
                                           ClipCase{"TopLeft", -380, -290},
                                           ClipCase{"BottomRight", 380, 290},
                                           ClipCase{"TopRight", 390, -280},
                                           ClipCase{"BottomLeft", -390, 280}),
                         [](const auto& info) { return info.param.name; });

// Several shapes miss by a single pixel: the lines at y = -1 and y = 480, the box's right side at
// x = -1, and the first circle, whose right end is -30 + 29 = -1.
TEST(Clipping, ShapesWhollyOffTheRasterDrawNothing) {
  Raster raster;
  raster.line(-10, -10, -100, 200, 9);
  raster.line(700, 10, 900, 400, 9);
  raster.line(10, -1, 600, -1, 9);
  raster.line(10, 480, 600, 480, 9);
  raster.box(-50, -50, -1, 600, 9);
  raster.ellipse(-30, 240, 29.0f, 1.0f, 9, std::nullopt);
  raster.ellipse(320, 520, 30.0f, 1.0f, 9, std::nullopt);
  EXPECT_TRUE(pixelsOf(raster, 9).empty());
}

TEST(Clipping, LinesFromFarAwayCrossTheRasterCorrectly) {
  Raster raster;
  raster.line(INT_MIN / 2, 240, INT_MAX / 2, 240, 10);  // the whole of row 240
  // The column's ends are 4294967295 apart, more than a 32-bit int can hold, so a plain int
  // difference would overflow. The row above has a length of exactly INT_MAX.
  raster.line(100, INT_MIN, 100, INT_MAX, 11);          // the whole of column 100
  for (int x = 0; x < Raster::kWidth; ++x) {
    // The column was drawn second and covers the row at their crossing.
    if (x != 100) {
      EXPECT_EQ(raster.pixel(x, 240), 10);
    }
  }
  for (int y = 0; y < Raster::kHeight; ++y) EXPECT_EQ(raster.pixel(100, y), 11);
  Raster diagonal;
  diagonal.line(-1000000, -1000000, 1000000, 1000000, 12);
  const auto points = pixelsOf(diagonal, 12);
  // The diagonal leaves through the bottom at y = 479, so it has 480 pixels and not 640.
  EXPECT_EQ(points.size(), 480u);
  for (const auto& [x, y] : points) EXPECT_EQ(x, y);
}

TEST(Clipping, HugeOrOddRadiiDoNotCrash) {
  Raster raster;
  // Neither this radius nor the NaN below can be converted to an int; in C++ such a conversion is
  // undefined, so they have to be dealt with before one is made.
  raster.ellipse(320, 240, 1e30f, 1.0f, 3, std::nullopt);
  raster.ellipse(320, 240, std::nanf(""), 1.0f, 3, std::nullopt);
  raster.ellipse(320, 240, 100000.0f, 1.0f, 3, std::nullopt);              // round the raster
  // The leftmost point is 100320 - 100000 = 320, at angle pi, which lies between 3.0 and 3.3. This
  // is the call that sets the pixel checked below.
  raster.ellipse(100320, 240, 100000.0f, 1.0f, 3, ArcAngles{3.0f, 3.3f});  // through it
  EXPECT_EQ(raster.pixel(320, 240), 3);
  EXPECT_EQ(raster.pixel(0, 0), 0);
}

}  // namespace
}  // namespace vanto
