/*
 * Works out a window's opening scale and position from the desktop, and then, for any later window
 * area, where the frame lies in it. Both scale by whole factors; only placeFrame goes below 1,
 * since a window's area can be smaller than its frame.
 */
#include "platform/media/window_rule.hpp"

#include <algorithm>
#include <cmath>

namespace media {

WindowPlacement placeWindow(std::optional<PixelRect> usable, FrameSize frame,
                            FrameAllowance allowance) {
  const PixelRect desktop = usable && !usable->empty() ? *usable : kAssumedDesktop;
  WindowPlacement placement;
  if (frame.width <= 0 || frame.height <= 0) return placement;
  const int aroundX = allowance.left + allowance.right;
  const int aroundY = allowance.top + allowance.bottom;
  // A 320x200 frame on the assumed desktop with the usual allowance: 1008 / 320 = 3 and 728 / 200
  // = 3, so scale 3 and an area of 960x600 at (32, 96).
  const int across = (desktop.width - aroundX) / frame.width;
  const int down = (desktop.height - aroundY) / frame.height;
  placement.scale = std::max(1, std::min(across, down));
  const int width = frame.width * placement.scale;
  const int height = frame.height * placement.scale;
  // The whole window centred; where it is larger than the desktop, its top left
  // corner (the title bar and the window's menu) stays on it.
  const int outerX = desktop.x + std::max(0, (desktop.width - width - aroundX) / 2);
  const int outerY = desktop.y + std::max(0, (desktop.height - height - aroundY) / 2);
  placement.area = {outerX + allowance.left, outerY + allowance.top, width, height};
  return placement;
}

FramePlacement placeFrame(int areaWidth, int areaHeight, FrameSize frame) {
  FramePlacement place{0, 0, static_cast<double>(frame.width), static_cast<double>(frame.height)};
  if (areaWidth <= 0 || areaHeight <= 0 || frame.width <= 0 || frame.height <= 0) return place;
  // Integer division gives 0 when either side is too small. A 320x200 frame in 160x150 then takes
  // the smaller ratio, 0.5, and lies 160x100 at (0, 25).
  const int whole = std::min(areaWidth / frame.width, areaHeight / frame.height);
  const double scale = whole >= 1 ? whole
                                  : std::min(static_cast<double>(areaWidth) / frame.width,
                                             static_cast<double>(areaHeight) / frame.height);
  place.width = std::round(frame.width * scale);
  place.height = std::round(frame.height * scale);
  place.x = std::floor((areaWidth - place.width) / 2);
  place.y = std::floor((areaHeight - place.height) / 2);
  return place;
}

}  // namespace media
