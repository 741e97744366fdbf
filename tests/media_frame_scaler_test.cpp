// How a window puts its frame on the screen: sharp square blocks at a whole
// factor, the pixel under each target pixel's centre when shrunk, only the part
// asked for, clipped, and black bars around; for Vanto's 640x480 raster and for
// the game's frames alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/media/frame_scaler.hpp"

namespace media {
namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// A frame whose every pixel says where it is.
struct LabelledFrame {
  LabelledFrame(int w = kW, int h = kH)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pixels[y * w + x] = static_cast<std::uint32_t>(y << 16 | x);
    }
  }
  FrameView view() const { return {pixels.data(), width, height}; }
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

struct Target {
  Target(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kUntouched) {}
  ScaleTarget view() { return {pixels.data(), width * 4, width, height}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

std::uint32_t label(int x, int y) {
  return static_cast<std::uint32_t>(y << 16 | x);
}

TEST(FrameScaler, AtAWholeFactorEveryFramePixelIsASquareBlock) {
  const LabelledFrame frame;
  for (int factor : {1, 2, 3, 4}) {
    SCOPED_TRACE(factor);
    Target target(kW * factor + 10, kH * factor + 6);
    const PixelRect place{5, 3, kW * factor, kH * factor};
    const PixelRect written = scaleFrame(frame.view(), {0, 0, kW, kH}, place, target.view());
    EXPECT_EQ(written, place);
    for (int y = 0; y < place.height; y += 7) {
      for (int x = 0; x < place.width; x += 5) {
        ASSERT_EQ(target.at(place.x + x, place.y + y), label(x / factor, y / factor))
            << "target " << x << "," << y;
      }
    }
    // The last pixel of each block, and nothing beyond the place.
    EXPECT_EQ(target.at(place.x + place.width - 1, place.y + place.height - 1), label(639, 479));
    EXPECT_EQ(target.at(place.x - 1, place.y), kUntouched);
    EXPECT_EQ(target.at(place.x, place.y + place.height), kUntouched);
  }
}

TEST(FrameScaler, AGameFrameOfItsOwnSizeScalesTheSameWay) {
  // The Super Game Boy's frame with its border, and the narrow 180x144 one.
  for (auto [w, h, factor] : {std::tuple{256, 224, 4}, std::tuple{180, 144, 3}}) {
    SCOPED_TRACE(w);
    const LabelledFrame frame(w, h);
    Target target(w * factor + 7, h * factor + 2);
    const PixelRect place{3, 1, w * factor, h * factor};
    EXPECT_EQ(scaleFrame(frame.view(), {0, 0, w, h}, place, target.view()), place);
    EXPECT_EQ(target.at(3, 1), label(0, 0));
    EXPECT_EQ(target.at(3 + factor, 1 + factor - 1), label(1, 0));
    EXPECT_EQ(target.at(place.x + place.width - 1, place.y + place.height - 1),
              label(w - 1, h - 1));
    EXPECT_EQ(target.at(place.x + place.width, place.y), kUntouched);
  }
}

TEST(FrameScaler, APartReachingOutOfTheFrameReadsOnlyTheFrame) {
  const LabelledFrame frame(160, 144);
  Target target(320, 288);
  const PixelRect written =
      scaleFrame(frame.view(), {150, 140, 50, 50}, {0, 0, 320, 288}, target.view());
  EXPECT_EQ(written, (PixelRect{300, 280, 20, 8}));
  EXPECT_EQ(target.at(319, 287), label(159, 143));
}

TEST(FrameScaler, OnlyThePartAskedForIsWritten) {
  const LabelledFrame frame;
  Target target(kW * 3, kH * 3);
  const PixelRect place{0, 0, kW * 3, kH * 3};
  const PixelRect written = scaleFrame(frame.view(), {100, 50, 20, 10}, place, target.view());
  EXPECT_EQ(written, (PixelRect{300, 150, 60, 30}));
  EXPECT_EQ(target.at(300, 150), label(100, 50));
  EXPECT_EQ(target.at(359, 179), label(119, 59));
  EXPECT_EQ(target.at(299, 150), kUntouched);
  EXPECT_EQ(target.at(360, 150), kUntouched);
  EXPECT_EQ(target.at(300, 149), kUntouched);
  EXPECT_EQ(target.at(300, 180), kUntouched);
}

TEST(FrameScaler, ShrunkEachTargetPixelShowsTheFramePixelUnderItsCentre) {
  const LabelledFrame frame;
  Target target(320, 240);
  const PixelRect place{0, 0, 320, 240};
  scaleFrame(frame.view(), {0, 0, kW, kH}, place, target.view());
  // Target pixel t covers frame pixels 2t and 2t+1; its centre lies on 2t+1.
  EXPECT_EQ(target.at(0, 0), label(1, 1));
  EXPECT_EQ(target.at(10, 20), label(21, 41));
  EXPECT_EQ(target.at(319, 239), label(639, 479));

  // An odd size: 213x160 is a third of the frame.
  Target third(213, 160);
  scaleFrame(frame.view(), {0, 0, kW, kH}, {0, 0, 213, 160}, third.view());
  EXPECT_EQ(third.at(0, 0), label(1, 1));
  EXPECT_EQ(third.at(212, 159), label(638, 478));
}

TEST(FrameScaler, APlaceLargerThanTheTargetIsClipped) {
  const LabelledFrame frame;
  Target target(100, 100);
  const PixelRect written =
      scaleFrame(frame.view(), {0, 0, kW, kH}, {-20, -10, kW * 2, kH * 2}, target.view());
  EXPECT_EQ(written, (PixelRect{0, 0, 100, 100}));
  EXPECT_EQ(target.at(0, 0), label(10, 5));
  EXPECT_EQ(target.at(99, 99), label(59, 54));
}

// Rows made as they are scaled: each frame row is asked for once, with the
// part's columns, and a row that answers nothing leaves its target rows alone.
TEST(FrameScaler, RowsAreAskedForOnceAndARowWithoutPixelsIsLeftAlone) {
  class EvenRows final : public FrameRows {
   public:
    const std::uint32_t* row(int y, int left, int right) override {
      asked.push_back({y, left, right});
      if (y % 2) return nullptr;
      line.clear();
      for (int x = left; x < right; ++x) line.push_back(label(x, y));
      return line.data();
    }
    std::vector<std::tuple<int, int, int>> asked;
    std::vector<std::uint32_t> line;
  };
  EvenRows rows;
  Target target(30, 30);
  const PixelRect written = scaleRows(rows, 10, 10, {2, 4, 5, 2}, {0, 0, 30, 30}, target.view());
  EXPECT_EQ(written, (PixelRect{6, 12, 15, 6}));
  EXPECT_EQ(rows.asked, (std::vector<std::tuple<int, int, int>>{{4, 2, 7}, {5, 2, 7}}));
  EXPECT_EQ(target.at(6, 12), label(2, 4));
  EXPECT_EQ(target.at(20, 14), label(6, 4));
  EXPECT_EQ(target.at(6, 15), kUntouched);
  EXPECT_EQ(target.at(20, 17), kUntouched);
}

TEST(FrameScaler, TheBarsAroundThePlaceAreFilledAndThePlaceIsLeftAlone) {
  Target target(20, 10);
  fillBars({5, 2, 10, 6}, target.view(), 0);
  EXPECT_EQ(target.at(0, 0), 0u);
  EXPECT_EQ(target.at(4, 5), 0u);
  EXPECT_EQ(target.at(15, 5), 0u);
  EXPECT_EQ(target.at(10, 1), 0u);
  EXPECT_EQ(target.at(10, 8), 0u);
  EXPECT_EQ(target.at(5, 2), kUntouched);
  EXPECT_EQ(target.at(14, 7), kUntouched);
}

}  // namespace
}  // namespace media
