// How a window puts its frame on the screen: sharp square blocks at a whole
// factor, the pixel under each target pixel's centre when shrunk, only the part
// asked for, clipped, and black bars around; for Vanto's 640x480 raster and for
// the game's frames alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/media/frame_scaler.hpp"
#include "support/golden_picture.hpp"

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

// The rows of a held frame, for scaleRows.
class HeldRowsForTest final : public FrameRows {
 public:
  explicit HeldRowsForTest(const LabelledFrame& frame) : view_(frame.view()) {}
  explicit HeldRowsForTest(FrameView view) : view_(view) {}
  const std::uint32_t* row(int y, int left, int) override {
    return view_.pixels + static_cast<std::ptrdiff_t>(y) * view_.width + left;
  }

 private:
  FrameView view_;
};

std::uint32_t label(int x, int y) {
  return static_cast<std::uint32_t>(y << 16 | x);
}

TEST(FrameScaler, AtAWholeFactorEveryFramePixelIsASquareBlock) {
  const LabelledFrame frame;
  for (int factor : {1, 2, 3, 4, 5, 6}) {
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
    // A part of a width the scaler's vectors do not divide, drawn on its own,
    // is drawn as in the whole.
    Target again(target.width, target.height);
    scaleFrame(frame.view(), {7, 5, 9, 4}, place, again.view());
    for (int y = place.y + 5 * factor; y < place.y + 9 * factor; ++y) {
      for (int x = place.x + 7 * factor; x < place.x + 16 * factor; ++x) {
        ASSERT_EQ(again.at(x, y), target.at(x, y)) << x << "," << y;
      }
    }
    EXPECT_EQ(again.at(place.x + 16 * factor, place.y + 5 * factor), kUntouched);
  }
}

TEST(FrameScaler, AGameFrameOfItsOwnSizeScalesTheSameWay) {
  // The Super Game Boy's frame with its border, and the narrow 180x144 one.
  // And frames whose width the scaler's vectors do not divide.
  for (auto [w, h, factor] :
       {std::tuple{256, 224, 4}, std::tuple{180, 144, 3}, std::tuple{161, 9, 5},
        std::tuple{162, 9, 6}, std::tuple{163, 9, 2}}) {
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

// The dot-matrix look: each block's last column and last row at three
// quarters of the pixel's brightness, every other target pixel the pixel's
// own; below a factor of 3, or off a whole factor, the plain blocks.
TEST(FrameScaler, TheDotMatrixDimsOnlyTheLineBetweenPixels) {
  const LabelledFrame frame(40, 30);
  auto dimmed = [](std::uint32_t p) { return ((p >> 1) & 0x7F7F7F7Fu) + ((p >> 2) & 0x3F3F3F3Fu); };
  for (int factor : {3, 4, 5, 6, 7}) {
    SCOPED_TRACE(factor);
    Target target(40 * factor + 4, 30 * factor + 2);
    const PixelRect place{2, 1, 40 * factor, 30 * factor};
    HeldRowsForTest rows(frame);
    ASSERT_EQ(scaleRows(rows, 40, 30, {0, 0, 40, 30}, place, target.view(), PixelLook::DotMatrix),
              place);
    for (int y = 0; y < place.height; ++y) {
      for (int x = 0; x < place.width; ++x) {
        const std::uint32_t own = label(x / factor, y / factor);
        const bool column = x % factor == factor - 1;
        const bool row = y % factor == factor - 1;
        const std::uint32_t want = column && row   ? dimmed(dimmed(own))
                                   : column || row ? dimmed(own)
                                                   : own;
        ASSERT_EQ(target.at(place.x + x, place.y + y), want) << x << "," << y;
      }
    }
    // A part drawn on its own is drawn as in the whole, whether its row is
    // widened eight, four or one pixel at a time.
    for (const PixelRect part : {PixelRect{7, 5, 9, 4}, PixelRect{3, 0, 13, 30}}) {
      Target again = target;
      HeldRowsForTest partRows(frame);
      scaleRows(partRows, 40, 30, part, place, again.view(), PixelLook::DotMatrix);
      EXPECT_EQ(again.pixels, target.pixels) << part.x << " across " << part.width;
    }
    // A place cut by the target's top at a block's line row or within the
    // block, and by its bottom before a line row: the rest as in the whole.
    for (const int cutAtTop : {factor - 1, 1}) {
      const int cutRows = 30 * factor - cutAtTop - 2;
      Target cut(40 * factor + 4, cutRows);
      HeldRowsForTest rowsOfCut(frame);
      scaleRows(rowsOfCut, 40, 30, {0, 0, 40, 30}, {2, -cutAtTop, 40 * factor, 30 * factor},
                cut.view(), PixelLook::DotMatrix);
      for (int y = 0; y < cutRows; ++y) {
        for (int x = 0; x < place.width; ++x) {
          ASSERT_EQ(cut.at(place.x + x, y), target.at(place.x + x, y + 1 + cutAtTop))
              << cutAtTop << ": " << x << "," << y;
        }
      }
    }
  }
  for (const auto& [factor, width] : {std::pair{2, 80}, std::pair{3, 100}}) {
    Target plain(width, 90), dotted(width, 90);
    HeldRowsForTest a(frame), b(frame);
    scaleRows(a, 40, 30, {0, 0, 40, 30}, {0, 0, width, 30 * factor}, plain.view());
    scaleRows(b, 40, 30, {0, 0, 40, 30}, {0, 0, width, 30 * factor}, dotted.view(),
              PixelLook::DotMatrix);
    EXPECT_EQ(dotted.pixels, plain.pixels) << factor << " across " << width;
  }
}

// What the eye sees: a small frame of four colours at factor 6, the lines
// between its pixels and nowhere else.
TEST(FrameScaler, TheDotMatrixLooksLikeOne) {
  constexpr std::uint32_t kColours[] = {0xE0F8D0, 0x88C070, 0x346856, 0x081820};
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 16; ++x) pixels.push_back(kColours[(x / 2 + y) % 4]);
  }
  vanto::testing::Picture picture;
  picture.width = 16 * 6;
  picture.height = 10 * 6;
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  const ScaleTarget target{picture.pixels.data(), picture.width * 4, picture.width, picture.height};
  HeldRowsForTest rows(FrameView{pixels.data(), 16, 10});
  scaleRows(rows, 16, 10, {0, 0, 16, 10}, {0, 0, picture.width, picture.height}, target,
            PixelLook::DotMatrix);
  vanto::testing::expectPictureMatchesGolden(picture, "dot_matrix_x6");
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
