#pragma once
// Pieces of the raster's drawing kept in files of their own; used only by
// raster*.cpp.

#include <cstdint>
#include <optional>

#include "platform/raster/shapes.hpp"

namespace vanto::raster_detail {

// Draws an ellipse outline (or an arc of it) with integer radii into `pixels`
// (Raster::kWidth x Raster::kHeight, one byte a pixel), clipped to the raster.
void drawEllipse(std::uint8_t* pixels, int cx, int cy, long long rx, long long ry,
                 std::uint8_t colour, std::optional<ArcAngles> arc);

// 4-connected fill of the region of non-`border` pixels around (x, y) in `colour`.
void paintRegion(std::uint8_t* pixels, int x, int y, std::uint8_t colour, std::uint8_t border);

}  // namespace vanto::raster_detail
