// The core's picture as it is kept: compared with the last one as it is taken,
// the rows that changed copied and marked, the columns that changed found, and
// a picture that stands still leaving everything as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "bridge/player/engine/core_picture.hpp"

namespace nirk::player {
namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 6;
constexpr int kPitch = 24;  // bytes a row, more than its 16, as a core may give

// A 16-bit picture in a buffer of kPitch bytes a row, the bytes past each
// row's end left as garbage that must never be kept.
struct CoreBuffer {
  std::vector<std::uint16_t> words =
      std::vector<std::uint16_t>(kPitch / 2 * kHeight, std::uint16_t{0xDEAD});
  CoreBuffer() {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) at(x, y) = static_cast<std::uint16_t>(y * 16 + x);
    }
  }
  std::uint16_t& at(int x, int y) { return words[y * (kPitch / 2) + x]; }
  void keepInto(CorePicture& kept) const {
    keepPicture(kept, PixelFormat::Rgb565, words.data(), kWidth, kHeight, kPitch);
  }
};

bool holds(const CorePicture& kept, CoreBuffer& buffer) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint16_t pixel;
      std::memcpy(&pixel, kept.bytes.data() + y * kept.rowBytes() + x * 2, 2);
      if (pixel != buffer.at(x, y)) return false;
    }
  }
  return true;
}

TEST(CorePicture, TheFirstPictureIsTakenWholeWithEveryRowMarked) {
  CoreBuffer buffer;
  CorePicture kept;
  buffer.keepInto(kept);
  EXPECT_EQ(kept.bytes.size(), std::size_t{kWidth * 2 * kHeight});
  EXPECT_TRUE(holds(kept, buffer));
  EXPECT_NE(kept.changes.serial, 0u);
  EXPECT_EQ(kept.changes.rowMarks, std::vector<std::uint64_t>(kHeight, kept.changes.serial));
  EXPECT_EQ(kept.changes.left, 0);
  EXPECT_EQ(kept.changes.right, kWidth - 1);
}

TEST(CorePicture, AStillPictureChangesNothing) {
  CoreBuffer buffer;
  CorePicture kept;
  buffer.keepInto(kept);
  const PictureChanges before = kept.changes;
  buffer.keepInto(kept);
  EXPECT_EQ(kept.changes.serial, before.serial);
  EXPECT_EQ(kept.changes.rowMarks, before.rowMarks);
}

// Each change as rows and columns: the rows marked with the new serial, the
// columns from the leftmost to the rightmost that changed on any of them.
TEST(CorePicture, OnlyTheRowsThatChangedAreMarkedWithTheirColumns) {
  struct Change {
    std::vector<std::pair<int, int>> pixels;  // x, y
    int left, right;
  };
  for (const Change& c : {Change{{{3, 2}}, 3, 3}, Change{{{0, 0}, {7, 5}}, 0, 7},
                          Change{{{5, 1}, {2, 4}, {4, 4}}, 2, 5}}) {
    CoreBuffer buffer;
    CorePicture kept;
    buffer.keepInto(kept);
    const PictureChanges before = kept.changes;
    for (const auto& [x, y] : c.pixels) buffer.at(x, y) ^= 0x0100;
    buffer.keepInto(kept);
    EXPECT_TRUE(holds(kept, buffer));
    EXPECT_GT(kept.changes.serial, before.serial);
    EXPECT_EQ(kept.changes.after, before.serial);
    EXPECT_EQ(kept.changes.left, c.left);
    EXPECT_EQ(kept.changes.right, c.right);
    for (int y = 0; y < kHeight; ++y) {
      bool changed = false;
      for (const auto& pixel : c.pixels) changed = changed || pixel.second == y;
      EXPECT_EQ(kept.changes.rowMarks[y], changed ? kept.changes.serial : before.serial)
          << "row " << y;
    }
  }
}

// A copy (as the way back keeps) and the kept picture bear the same marks
// only where their rows are the same.
TEST(CorePicture, ACopyAndTheKeptPictureShareTheMarksOfTheRowsTheyShare) {
  CoreBuffer buffer;
  CorePicture kept;
  buffer.keepInto(kept);
  const CorePicture copy = kept;
  buffer.at(1, 3) = 0xFFFF;
  buffer.keepInto(kept);
  buffer.at(1, 3) = 3 * 16 + 1;  // back as it was in the copy, yet marked anew
  buffer.keepInto(kept);
  for (int y = 0; y < kHeight; ++y) {
    EXPECT_EQ(kept.changes.rowMarks[y] == copy.changes.rowMarks[y], y != 3) << "row " << y;
  }
}

TEST(CorePicture, APictureOfAnotherSizeIsTakenWhole) {
  CoreBuffer buffer;
  CorePicture kept;
  buffer.keepInto(kept);
  const std::uint64_t first = kept.changes.serial;
  keepPicture(kept, PixelFormat::Rgb565, buffer.words.data(), kWidth / 2, kHeight, kPitch);
  EXPECT_EQ(kept.width, kWidth / 2);
  EXPECT_EQ(kept.bytes.size(), std::size_t{kWidth * kHeight});
  EXPECT_GT(kept.changes.serial, first);
  EXPECT_EQ(kept.changes.after, 0u);
  EXPECT_EQ(kept.changes.rowMarks, std::vector<std::uint64_t>(kHeight, kept.changes.serial));
}

}  // namespace
}  // namespace nirk::player
