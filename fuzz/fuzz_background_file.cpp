// A background file from any bytes, as -background reads it: whatever the
// bytes, nirk gets a picture of at most the part a frame can show, with every
// point it says it has, or a reason; never a crash, never more memory than a
// picture of 4096 x 4096 points could ask for.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

#include "bridge/player/picture_decoding.hpp"
#include "bridge/player/picture_files.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A file in memory: the reader takes a regular file's descriptor, as it
  // gets one from the checked opening.
  const int fd = ::memfd_create("background", MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0);
  for (std::size_t put = 0; put < size;) {
    const ssize_t n = ::write(fd, data + put, size - put);
    FUZZ_CHECK(n > 0);
    put += static_cast<std::size_t>(n);
  }
  std::string error;
  const std::optional<nirk::player::Image> picture = nirk::player::readPictureFrom(fd, error);
  ::close(fd);
  if (!picture) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(picture->width >= 1 && picture->width <= nirk::player::kKeptPictureSide);
  FUZZ_CHECK(picture->height >= 1 && picture->height <= nirk::player::kKeptPictureSide);
  FUZZ_CHECK(picture->pixels.size() ==
             static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height));
  for (const std::uint32_t pixel : picture->pixels) FUZZ_CHECK(pixel <= 0xFFFFFF);
  return 0;
}
