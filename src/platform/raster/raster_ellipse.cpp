// Ellipse outlines and arcs.
//
// One quadrant is traced from the top (0, ry) to the right end (rx, 0), each step
// to the 8-neighbour (right, down-right or down) where the ellipse equation's
// residual is smallest, that is the one nearest the ideal curve. The trace is 8-connected by
// construction and always ends exactly on the axes, so the four mirrored quadrants join into a
// closed outline that a 4-connected paint cannot cross, whatever the radii.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/raster/raster.hpp"
#include "platform/raster/raster_detail.hpp"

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

  // The first quadrant with each pixel's angle, as the angle of the ellipse's
  // parameter (x = rx cos t, y = ry sin t); for a circle that is the plain angle.
  // The other quadrants are its mirror images, at pi - t, pi + t and 2 pi - t.
  struct Traced {
    Offset at;
    double angle;
  };
  std::vector<Traced> quadrant;
  quadrant.reserve(static_cast<std::size_t>(rx + ry + 1));
  const double rxd = rx == 0 ? 1.0 : static_cast<double>(rx);
  const double ryd = ry == 0 ? 1.0 : static_cast<double>(ry);
  traceQuadrant(rx, ry, [&](long long x, long long y) {
    quadrant.push_back(
        {{x, y}, std::atan2(static_cast<double>(y) / ryd, static_cast<double>(x) / rxd)});
  });
  const auto mirrored = [&](int q, const Traced& p, Offset& at) {
    switch (q) {
      case 0:
        at = p.at;
        return p.angle;
      case 1:
        at = {-p.at.x, p.at.y};
        return std::numbers::pi - p.angle;
      case 2:
        at = {-p.at.x, -p.at.y};
        return std::numbers::pi + p.angle;
      default:
        at = {p.at.x, -p.at.y};
        return normalisedAngle(kTurn - p.angle);
    }
  };

  // The outline pixels nearest to the two end angles are drawn even when no pixel
  // lies exactly on them. Sorted by angle the pixels form the closed outline, so
  // those two and the pixels between the ends make one connected run.
  std::size_t nearestStart = 0;
  std::size_t nearestEnd = 0;
  double bestStart = kTurn;
  double bestEnd = kTurn;
  Offset at{};
  for (int q = 0; q < 4; ++q) {
    for (std::size_t i = 0; i < quadrant.size(); ++i) {
      const double angle = mirrored(q, quadrant[i], at);
      const double toStart = angularDistance(angle, start);
      const double toEnd = angularDistance(angle, end);
      const std::size_t index = q * quadrant.size() + i;
      if (toStart < bestStart) bestStart = toStart, nearestStart = index;
      if (toEnd < bestEnd) bestEnd = toEnd, nearestEnd = index;
    }
  }
  for (int q = 0; q < 4; ++q) {
    for (std::size_t i = 0; i < quadrant.size(); ++i) {
      double offset = mirrored(q, quadrant[i], at) - start;
      if (offset < 0) offset += kTurn;
      const std::size_t index = q * quadrant.size() + i;
      if (wholeTurn || offset <= sweep || index == nearestStart || index == nearestEnd) {
        plot(cx + at.x, cy - at.y);
      }
    }
  }
}

}  // namespace vanto::raster_detail
