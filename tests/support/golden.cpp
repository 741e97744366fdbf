/*
 * Compares a raster pixel by pixel with the stored PNG of the same name and turns a mismatch or a
 * file error into a test failure. A run either rewrites the golden and stops, or reads it, checks
 * its size and only then its pixels. On a mismatch the raster goes to the build folder, so the
 * golden itself changes only in update mode.
 */
#include "support/golden.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "platform/errors.hpp"
#include "platform/headless/png_image.hpp"

namespace vanto::testing {
namespace {

std::filesystem::path goldenPath(const std::string& name) {
  return std::filesystem::path(VANTO_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
}

std::filesystem::path actualPath(const std::string& name, const std::string& suffix = "") {
  return std::filesystem::path(VANTO_BINARY_DIR) / "golden-actual" / (name + suffix + ".png");
}

// Only the exact value "1" counts; unset, empty, "0" or "true" all leave the goldens alone.
bool updating() {
  const char* value = std::getenv("VANTO_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

// Returns the path so that the failure message can name it; the suffix "-diff" on "menu" gives
// golden-actual/menu-diff.png.
std::string writeActual(const Raster& raster, const std::string& name,
                        const std::string& suffix = "") {
  const auto path = actualPath(name, suffix);
  std::filesystem::create_directories(path.parent_path());
  writeIndexedPng(path.string(), raster);
  return path.string();
}

}  // namespace

void expectMatchesGolden(const Raster& raster, const std::string& name) {
  const auto golden = goldenPath(name);
  try {
    if (updating()) {
      std::filesystem::create_directories(golden.parent_path());
      writeIndexedPng(golden.string(), raster);
      std::cout << "[ golden   ] wrote " << golden.string() << "\n";
      return;
    }
    int width = 0;
    int height = 0;
    const auto expected = readIndexedPng(golden.string(), width, height);
    if (!expected) {
      ADD_FAILURE() << "no golden image " << golden.string()
                    << "; run the test with VANTO_UPDATE_GOLDEN=1 to create it, then open it "
                       "and look at it before committing it";
      return;
    }
    // The sizes must agree before the loop below, which uses one pair of coordinates for both
    // pictures; a wrong size therefore gets no diff image.
    if (width != Raster::kWidth || height != Raster::kHeight) {
      const std::string actual = writeActual(raster, name);
      ADD_FAILURE() << "golden image " << golden.string() << " is " << width << "x" << height
                    << ", the raster is " << Raster::kWidth << "x" << Raster::kHeight
                    << "; actual image written to " << actual;
      return;
    }
    long differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if ((*expected)[static_cast<std::size_t>(y) * width + x] != raster.pixel(x, y)) {
          // Rows are scanned from the top, so the recorded point is the topmost differing pixel,
          // and the leftmost within its row.
          if (differing++ == 0) firstX = x, firstY = y;
        }
      }
    }
    if (differing > 0) {
      const std::string actual = writeActual(raster, name);
      const std::string diff = writeActual(goldenDiff(raster, *expected), name, "-diff");
      const int expectedColour = (*expected)[static_cast<std::size_t>(firstY) * width + firstX];
      ADD_FAILURE() << differing << " pixels differ from golden image " << golden.string()
                    << "; the first at (" << firstX << ", " << firstY << ") is colour "
                    << int{raster.pixel(firstX, firstY)} << ", expected "
                    << (expectedColour == 255 ? std::string("a colour outside the palette")
                                              : std::to_string(expectedColour))
                    << "; actual image written to " << actual << ", the differing pixels to "
                    << diff << " (VANTO_UPDATE_GOLDEN=1 replaces the golden)";
    }
  } catch (const PlatformError& error) {
    // The error ends as a nonfatal failure, so the rest of the calling test still runs.
    ADD_FAILURE() << error.message;
  } catch (const std::filesystem::filesystem_error& error) {
    ADD_FAILURE() << error.what();
  }
}

Raster goldenDiff(const Raster& actual, const std::vector<std::uint8_t>& expected) {
  Raster diff;
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * Raster::kWidth + x;
      const std::uint8_t colour = actual.pixel(x, y);
      // An index past the end of a short `expected` counts as differing and is never read.
      if (at >= expected.size() || expected[at] != colour) {
        diff.setPixel(x, y, kDiffDiffering);
      } else {
        // A matching pixel that is itself colour 12 becomes 8, so light red in the diff always
        // marks a difference.
        diff.setPixel(x, y, colour == 0 ? 0 : kDiffSameLit);
      }
    }
  }
  return diff;
}

}  // namespace vanto::testing
