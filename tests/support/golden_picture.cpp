/*
 * Compares a picture pixel by pixel with a PNG in the source tree, or writes that PNG when the
 * environment asks for it. The update branch returns before the golden is read, so it also works
 * when there is none yet. A mismatch puts the actual picture under the build folder, so the source
 * tree is written only in an update run.
 */
#include "support/golden_picture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "bridge/player/picture_files.hpp"

namespace vanto::testing {
namespace {

namespace fs = std::filesystem;

// A failed write becomes a non-fatal test failure, so the caller still goes on to its own message.
void write(const Picture& picture, const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::string error;
  if (!nirk::player::writePng(file.string(), {picture.width, picture.height, picture.pixels},
                              error)) {
    ADD_FAILURE() << "cannot write " << file << ": " << error;
  }
}

}  // namespace

void expectPictureMatchesGolden(const Picture& picture, const std::string& name) {
  const fs::path golden = fs::path(VANTO_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
  const char* update = std::getenv("VANTO_UPDATE_GOLDEN");
  // Only the exact value 1 updates; unset, empty or 0 compares.
  if (update && std::string_view(update) == "1") {
    write(picture, golden);
    std::cout << "[ golden   ] wrote " << golden.string() << "\n";
    return;
  }
  const std::optional<Picture> expected = readPicture(golden);
  if (!expected) {
    ADD_FAILURE() << "no golden image " << golden.string()
                  << "; run the test with VANTO_UPDATE_GOLDEN=1 to create it, then open it "
                     "and look at it before committing it";
    return;
  }
  std::size_t differing = 0, first = 0;
  const bool sameSize = expected->width == picture.width && expected->height == picture.height;
  for (std::size_t i = 0; sameSize && i < picture.pixels.size(); ++i) {
    // The old count is tested as it goes up, so `first` is set at the first mismatch alone.
    if (picture.pixels[i] != expected->pixels[i] && differing++ == 0) first = i;
  }
  if (sameSize && differing == 0) return;
  const fs::path actual = fs::path(VANTO_BINARY_DIR) / "golden-actual" / (name + ".png");
  write(picture, actual);
  if (!sameSize) {
    ADD_FAILURE() << "golden image " << golden.string() << " is " << expected->width << "x"
                  << expected->height << ", the picture " << picture.width << "x" << picture.height
                  << "; the picture is in " << actual.string();
  } else {
    // Pixels lie row by row: index 1285 in a picture 640 wide is (5, 2).
    ADD_FAILURE() << differing << " pixels differ from " << golden.string() << ", the first at ("
                  << first % picture.width << ", " << first / picture.width
                  << "); the picture is in " << actual.string()
                  << " (VANTO_UPDATE_GOLDEN=1 replaces the golden)";
  }
}

}  // namespace vanto::testing
