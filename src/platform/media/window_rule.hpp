#pragma once
// The one rule for how big a window that shows a frame opens, and where, and
// where the frame lies inside the window once the user resizes it. Pure: the
// caller asks the desktop for its usable area.
//
// A window opens at the largest whole factor of its frame at which the whole
// window, its title bar and borders included, fits the desktop's usable area
// (the desktop without its panels and docks), centred in that area. The window
// manager's decoration is not known before the window is shown, so a usual one
// is allowed for.

#include <optional>

#include "platform/media/frame_scaler.hpp"
#include "platform/media/frame_size.hpp"

namespace media {

// What the window manager adds around the window's own area.
struct FrameAllowance {
  int left = 0;
  int top = 0;  // the title bar and the top border
  int right = 0;
  int bottom = 0;
};

// A title bar of 32 pixels and borders of 8: room enough for the usual desktops.
inline constexpr FrameAllowance kUsualAllowance{8, 32, 8, 8};

// Where the usable area is not known (no desktop to ask), the smallest desktop in
// common use is assumed.
inline constexpr PixelRect kAssumedDesktop{0, 0, 1024, 768};

struct WindowPlacement {
  int scale = 1;
  PixelRect area;  // the window's own area, without the decoration, on the desktop
  bool operator==(const WindowPlacement&) const = default;
};

// The window for `frame` on a desktop whose usable area is `usable`: at least
// scale 1, even where that does not fit; then its title bar is kept on the
// desktop.
WindowPlacement placeWindow(std::optional<PixelRect> usable, FrameSize frame,
                            FrameAllowance allowance = kUsualAllowance);

// Where a frame lies inside a window area of `areaWidth` x `areaHeight`: scaled
// by the largest whole factor that fits, or shrunk to fit (keeping its shape)
// when even one does not, and centred; black bars fill the rest.
struct FramePlacement {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};
FramePlacement placeFrame(int areaWidth, int areaHeight, FrameSize frame);

}  // namespace media
