// Ellipse outlines and arcs.
//
// One quadrant is traced from the top (0, ry) to the right end (rx, 0), each step
// to the 8-neighbour (right, down-right or down) that lies closest to the ideal
// curve. The trace is 8-connected by construction and always ends exactly on the
// axes, so the four mirrored quadrants join into a closed outline that a
// 4-connected paint cannot cross, whatever the radii.

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/raster.hpp"
#include "platform/raster_detail.hpp"

namespace vanto::raster_detail {
namespace {

struct Offset {
  long long x;
  long long y;  // upward from the centre
};

// Calls visit(x, y) for every pixel of the first quadrant, from (0, ry) to (rx, 0).
// `Wide` is the integer type of the curve's residual: 64-bit for every radius a
// screen uses, 128-bit beyond.
template <typename Wide, typename Visit>
void traceQuadrant(long long rx, long long ry, Visit&& visit) {
  const Wide a2 = static_cast<Wide>(rx) * rx;
  const Wide b2 = static_cast<Wide>(ry) * ry;
  const Wide a2b2 = a2 * b2;
  // Residual of the ellipse equation b^2 x^2 + a^2 y^2 - a^2 b^2 at (x, y).
  const auto residual = [&](long long x, long long y) {
    const Wide r = b2 * x * x + a2 * y * y - a2b2;
    return r < 0 ? -r : r;
  };
  long long x = 0;
  long long y = ry;
  visit(x, y);
  while (x < rx || y > 0) {
    if (x == rx) {
      --y;
    } else if (y == 0) {
      ++x;
    } else {
      const Wide right = residual(x + 1, y);
      const Wide diagonal = residual(x + 1, y - 1);
      const Wide down = residual(x, y - 1);
      if (diagonal <= right && diagonal <= down) {
        ++x, --y;
      } else if (right < down) {
        ++x;
      } else {
        --y;
      }
    }
    visit(x, y);
  }
}

template <typename Visit>
void traceQuadrant(long long rx, long long ry, Visit&& visit) {
  // 64 bits hold b^2 x^2 + a^2 y^2 while both radii stay below 2^15.
  if (rx < (1 << 15) && ry < (1 << 15)) {
    traceQuadrant<long long>(rx, ry, visit);
  } else {
    traceQuadrant<__int128>(rx, ry, visit);
  }
}

constexpr double kTurn = 2 * std::numbers::pi;

double normalisedAngle(double angle) {
  double a = std::fmod(angle, kTurn);
  if (a < 0) a += kTurn;
  return a;
}

// The outline as one counter-clockwise cycle starting at angle 0, (rx, 0).
std::vector<Offset> outlineCycle(long long rx, long long ry) {
  std::vector<Offset> quadrant;  // (0, ry) .. (rx, 0)
  traceQuadrant(rx, ry, [&](long long x, long long y) { quadrant.push_back({x, y}); });
  const std::size_t n = quadrant.size();
  std::vector<Offset> cycle;
  cycle.reserve(4 * n);
  for (std::size_t i = n; i-- > 0;) cycle.push_back({quadrant[i].x, quadrant[i].y});
  for (std::size_t i = 1; i < n; ++i) cycle.push_back({-quadrant[i].x, quadrant[i].y});
  for (std::size_t i = n - 1; i-- > 0;) cycle.push_back({-quadrant[i].x, -quadrant[i].y});
  for (std::size_t i = 1; i + 1 < n; ++i) cycle.push_back({quadrant[i].x, -quadrant[i].y});
  return cycle;
}

// Where a pixel of the outline lies, as the angle of the ellipse's parameter
// (x = rx cos t, y = ry sin t); for a circle that is the plain angle.
double pixelAngle(const Offset& p, long long rx, long long ry) {
  const double rxd = rx == 0 ? 1.0 : static_cast<double>(rx);
  const double ryd = ry == 0 ? 1.0 : static_cast<double>(ry);
  return normalisedAngle(
      std::atan2(static_cast<double>(p.y) / ryd, static_cast<double>(p.x) / rxd));
}

double angularDistance(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, kTurn - d);
}

}  // namespace

void drawEllipse(std::uint8_t* pixels, int cx, int cy, long long rx, long long ry,
                 std::uint8_t colour, std::optional<ArcAngles> arc) {
  constexpr long long kWidth = Raster::kWidth;
  constexpr long long kHeight = Raster::kHeight;
  // Nothing to draw when the whole shape lies off the raster.
  if (cx + rx < 0 || cx - rx >= kWidth || cy + ry < 0 || cy - ry >= kHeight) return;
  const auto plot = [&](long long x, long long y) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels[y * kWidth + x] = colour;
  };

  if (!arc) {
    traceQuadrant(rx, ry, [&](long long x, long long y) {
      plot(cx + x, cy - y);
      plot(cx - x, cy - y);
      plot(cx + x, cy + y);
      plot(cx - x, cy + y);
    });
    return;
  }

  const double start = normalisedAngle(arc->start);
  const double end = normalisedAngle(arc->end);
  // A sweep of a whole turn or more is the full outline.
  const bool wholeTurn = std::fabs(static_cast<double>(arc->end) - arc->start) >= kTurn;
  double sweep = end - start;
  if (sweep < 0) sweep += kTurn;

  const std::vector<Offset> cycle = outlineCycle(rx, ry);
  // The outline pixels nearest to the two end angles are drawn even when no pixel
  // lies exactly on them; the cycle is sorted by angle, so the arc stays one
  // connected run of pixels.
  std::size_t nearestStart = 0;
  std::size_t nearestEnd = 0;
  double bestStart = kTurn;
  double bestEnd = kTurn;
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    const double angle = pixelAngle(cycle[i], rx, ry);
    const double toStart = angularDistance(angle, start);
    const double toEnd = angularDistance(angle, end);
    if (toStart < bestStart) bestStart = toStart, nearestStart = i;
    if (toEnd < bestEnd) bestEnd = toEnd, nearestEnd = i;
  }
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    double offset = pixelAngle(cycle[i], rx, ry) - start;
    if (offset < 0) offset += kTurn;
    if (wholeTurn || offset <= sweep || i == nearestStart || i == nearestEnd) {
      plot(cx + cycle[i].x, cy - cycle[i].y);
    }
  }
}

}  // namespace vanto::raster_detail
