// The one rule for a window that shows a frame, as a table of desktops, frames
// and window decorations: the largest whole factor at which the whole window,
// title bar included, fits the usable area, centred in it; and where the frame
// lies once the window has been resized.

#include <gtest/gtest.h>

#include <optional>

#include "platform/media/window_rule.hpp"

namespace media {
namespace {

constexpr FrameSize kRaster{640, 480};
constexpr FrameSize kGameBoy{160, 144};
constexpr FrameSize kSuperGameBoy{256, 224};
constexpr FrameSize kDefaultMode{320, 200};
// The width decides this one: on the 1280x1024 area factor 4 would need 1440 columns, so it stops
// at 3 although the rows would allow more.
constexpr FrameSize kWideMode{360, 144};
// With nothing to add around the picture, 640x480 at factor 2 fills 1280x960 exactly; the usual
// allowance brings the same desktop down to factor 1.
constexpr FrameAllowance kNoDecoration{0, 0, 0, 0};

struct WindowCase {
  const char* what;
  // Empty when there is no desktop to ask. Its origin need not be 0,0, and the expected place is
  // in the same desktop coordinates.
  std::optional<PixelRect> usable;
  FrameSize frame;
  FrameAllowance allowance;
  // The factor, then the area of the picture alone; the decoration lies outside that area.
  WindowPlacement placed;
};

TEST(WindowRule, TheLargestWholeFactorWhoseWholeWindowFitsCentredInTheUsableArea) {
  // The expected places work out with 8 columns at each side, 32 rows above and 8 below as the
  // usual allowance. For the first case 896 + 40 = 936 rows leave 144 of 1080, half of them above:
  // 72 + 32 = 104. An odd remainder is rounded down: 1053 - 1040 = 13 gives 6, and 27 + 6 + 32 =
  // 65.
  const WindowCase cases[] = {
      {"the Super Game Boy's border on a 1920x1080 desktop: 4, not 6, so the title bar is on it",
       PixelRect{0, 0, 1920, 1080},
       kSuperGameBoy,
       kUsualAllowance,
       {4, {448, 104, 1024, 896}}},
      {"a Game Boy screen on the same desktop",
       PixelRect{0, 0, 1920, 1080},
       kGameBoy,
       kUsualAllowance,
       {7, {400, 48, 1120, 1008}}},
      {"a panel at the top takes 27 rows",
       PixelRect{0, 27, 1920, 1053},
       kDefaultMode,
       kUsualAllowance,
       {5, {160, 65, 1600, 1000}}},
      {"5 would leave no room for the title bar",
       PixelRect{0, 0, 1366, 741},
       kGameBoy,
       kUsualAllowance,
       {4, {363, 94, 640, 576}}},
      {"the second monitor's area, to the right of the first",
       PixelRect{1920, 0, 1280, 1024},
       kWideMode,
       kUsualAllowance,
       {3, {2020, 308, 1080, 432}}},
      {"an exact fit without decoration",
       PixelRect{0, 0, 1280, 960},
       kRaster,
       kNoDecoration,
       {2, {0, 0, 1280, 960}}},
      {"the same desktop with a title bar to fit",
       PixelRect{0, 0, 1280, 960},
       kRaster,
       kUsualAllowance,
       {1, {320, 252, 640, 480}}},
      {"too small for any: scale 1, the title bar kept on the desktop",
       PixelRect{0, 0, 640, 480},
       kRaster,
       kUsualAllowance,
       {1, {8, 32, 640, 480}}},
      {"no desktop to ask: one of 1024x768 is assumed",
       std::nullopt,
       kRaster,
       kUsualAllowance,
       {1, {192, 156, 640, 480}}},
      {"no desktop to ask, a Game Boy screen",
       std::nullopt,
       kGameBoy,
       kUsualAllowance,
       {5, {112, 36, 800, 720}}},
      {"an empty usable area counts as none",
       PixelRect{0, 0, 0, 0},
       kGameBoy,
       kUsualAllowance,
       {5, {112, 36, 800, 720}}},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPlacement placed = placeWindow(c.usable, c.frame, c.allowance);
    EXPECT_EQ(placed.scale, c.placed.scale);
    EXPECT_EQ(placed.area, c.placed.area);
    // The whole window lies in the desktop wherever it fits at all.
    if (c.usable && placed.area.width + c.allowance.left + c.allowance.right <= c.usable->width) {
      // A case gets here by its width alone, so one added to the table must fit in height too. The
      // cases without a desktop, with an empty one or with one too narrow are held only to the
      // exact place above.
      EXPECT_GE(placed.area.x - c.allowance.left, c.usable->x);
      EXPECT_LE(placed.area.x + placed.area.width + c.allowance.right,
                c.usable->x + c.usable->width);
      EXPECT_GE(placed.area.y - c.allowance.top, c.usable->y);
      EXPECT_LE(placed.area.y + placed.area.height + c.allowance.bottom,
                c.usable->y + c.usable->height);
    }
  }
}

struct FrameCase {
  const char* what;
  int areaWidth;
  int areaHeight;
  FrameSize frame;
  // Relative to the window's own area, with no decoration counted: the 1024x896 picture lies at
  // row 92 here, (1080 - 896) / 2, and at 104 in the window table.
  FramePlacement place;
};

TEST(WindowRule, AResizedWindowShowsTheFrameAtAWholeFactorWithBlackBars) {
  // Shrinking leaves whole factors behind: 320x200 in 200x100 takes the smaller of 200/320 and
  // 100/200, so 0.5, which gives 160x100 with 20 columns of bar at each side.
  const FrameCase cases[] = {
      {"the raster at its own size", 640, 480, kRaster, {0, 0, 640, 480}},
      {"a window a little larger keeps factor 1, centred", 700, 500, kRaster, {30, 10, 640, 480}},
      {"the default mode in a wide window", 1000, 700, kDefaultMode, {20, 50, 960, 600}},
      {"the Super Game Boy frame on a full 1920x1080 screen",
       1920,
       1080,
       kSuperGameBoy,
       {448, 92, 1024, 896}},
      {"smaller than the frame: shrunk to fit, keeping its shape",
       200,
       100,
       kDefaultMode,
       {20, 0, 160, 100}},
      {"no area yet: the frame at its own size", 0, 0, kGameBoy, {0, 0, 160, 144}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    const FramePlacement place = placeFrame(c.areaWidth, c.areaHeight, c.frame);
    // Compared as doubles, within gtest's few units in the last place.
    EXPECT_DOUBLE_EQ(place.x, c.place.x);
    EXPECT_DOUBLE_EQ(place.y, c.place.y);
    EXPECT_DOUBLE_EQ(place.width, c.place.width);
    EXPECT_DOUBLE_EQ(place.height, c.place.height);
  }
}

}  // namespace
}  // namespace media
