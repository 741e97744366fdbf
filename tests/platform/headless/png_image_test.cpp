// Indexed PNG snapshots of the raster: written in the palette, read back as the
// same colour numbers, and clear errors naming the file.

#include "platform/headless/png_image.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/errors.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

// Each test works in a temporary folder of its own, writing a raster with writeIndexedPng and
// reading it back as one colour number per pixel. The reader keeps two outcomes apart: an absent
// file gives an empty optional, while a file it cannot decode throws a PlatformError.
class PngImage : public ::testing::Test {
 protected:
  void SetUp() override { dir = temp.path(); }
  testing::TempFolder temp;
  fs::path dir;
};

TEST_F(PngImage, RoundTripKeepsEveryColourNumber) {
  Raster raster;
  for (int y = 0; y < Raster::kHeight; ++y) {
    // Blocks 7 wide and 5 high run through all 16 colours and change in both directions, so
    // swapped or shifted axes would show. Pixel 14,10 gets 2 + 2 = 4.
    for (int x = 0; x < Raster::kWidth; ++x) raster.setPixel(x, y, (x / 7 + y / 5) % 16);
  }
  const std::string path = (dir / "shot.png").string();
  writeIndexedPng(path, raster);
  int width = 0;
  int height = 0;
  const auto pixels = readIndexedPng(path, width, height);
  ASSERT_TRUE(pixels.has_value());
  EXPECT_EQ(width, Raster::kWidth);
  EXPECT_EQ(height, Raster::kHeight);
  // The size is asserted first because the loop below indexes the vector row by row, up to width *
  // height - 1.
  ASSERT_EQ(pixels->size(), static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ((*pixels)[y * width + x], raster.pixel(x, y)) << x << "," << y;
    }
  }
  // The temporary name must be gone once the write has succeeded.
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(PngImage, WritingWhereNoFileCanBeMadeNamesTheFile) {
  const std::string path = (dir / "no-such-dir" / "shot.png").string();
  try {
    writeIndexedPng(path, Raster{});
    // FAIL returns from the test without throwing, so the catch below cannot swallow it.
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_NE(error.message.find(path), std::string::npos) << error.message;
    EXPECT_NE(error.message.find("No such file"), std::string::npos) << error.message;
  }
}

TEST_F(PngImage, AFailedWriteKeepsThePreviousImage) {
  const std::string path = (dir / "shot.png").string();
  Raster first;
  // Colour 4 marks the first image, so pixel 0 tells at the end whether it survived the failed
  // write.
  first.clear(4);
  writeIndexedPng(path, first);
  // A directory where the temporary file would go makes the next write fail.
  fs::create_directory(path + ".tmp");
  EXPECT_THROW(writeIndexedPng(path, Raster{}), PlatformError);
  int width = 0;
  int height = 0;
  const auto pixels = readIndexedPng(path, width, height);
  ASSERT_TRUE(pixels.has_value());
  EXPECT_EQ((*pixels)[0], 4);
}

TEST_F(PngImage, ReadingAMissingFileAnswersNothing) {
  int width = 0;
  int height = 0;
  EXPECT_FALSE(readIndexedPng((dir / "absent.png").string(), width, height).has_value());
}

TEST_F(PngImage, ReadingAFileThatIsNoPngNamesTheFile) {
  const std::string path = (dir / "text.png").string();
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before it
  // is read.
  std::ofstream(path) << "not an image at all";
  int width = 0;
  int height = 0;
  try {
    readIndexedPng(path, width, height);
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_NE(error.message.find(path), std::string::npos) << error.message;
  }
}

}  // namespace
}  // namespace vanto
