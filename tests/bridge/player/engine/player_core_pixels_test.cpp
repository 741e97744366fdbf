// The widening of a picture's pixels to 0x00RRGGBB: each format's colours
// spread over 8 bits with full staying full, the unused bits dropped, and a
// row of any length at any address.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bridge/player/engine/core_pixels.hpp"

namespace nirk::player {
namespace {

struct Widened {
  PixelFormat format;
  std::uint32_t pixel;
  std::uint32_t expected;
};

TEST(CorePixels, EachFormatWidensItsColours) {
  const Widened cases[] = {
      {PixelFormat::Rgb565, 0x0000, 0x000000},       {PixelFormat::Rgb565, 0xFFFF, 0xFFFFFF},
      {PixelFormat::Rgb565, 0xF800, 0xFF0000},       {PixelFormat::Rgb565, 0x07E0, 0x00FF00},
      {PixelFormat::Rgb565, 0x001F, 0x0000FF},       {PixelFormat::Rgb565, 0x8410, 0x848284},
      {PixelFormat::Xrgb1555, 0x7FFF, 0xFFFFFF},     {PixelFormat::Xrgb1555, 0xFFFF, 0xFFFFFF},
      {PixelFormat::Xrgb1555, 0x7C00, 0xFF0000},     {PixelFormat::Xrgb1555, 0x03E0, 0x00FF00},
      {PixelFormat::Xrgb1555, 0x4210, 0x848484},     {PixelFormat::Xrgb8888, 0xFF123456, 0x123456},
      {PixelFormat::Xrgb8888, 0x00ABCDEF, 0xABCDEF},
  };
  for (const Widened& c : cases) {
    const int size = bytesPerPixel(c.format);
    unsigned char bytes[4];
    std::memcpy(bytes, &c.pixel, static_cast<std::size_t>(size));  // the machine's own order
    std::uint32_t out = 0;
    widenPixels(c.format, bytes, 1, &out);
    EXPECT_EQ(out, c.expected) << std::hex << c.pixel;
  }
}

// A long row at an odd address, each pixel its own, comes out pixel for pixel
// as one pixel at a time would.
TEST(CorePixels, ARowOfAnyLengthAtAnyAddress) {
  for (PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Xrgb1555, PixelFormat::Xrgb8888}) {
    const int size = bytesPerPixel(format);
    const int count = 1000;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count * size + 1));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37);
    std::vector<std::uint32_t> row(count + 1, 0xDEADBEEF);
    widenPixels(format, bytes.data() + 1, count, row.data());
    for (int i = 0; i < count; ++i) {
      std::uint32_t one = 0;
      widenPixels(format, bytes.data() + 1 + i * size, 1, &one);
      ASSERT_EQ(row[i], one) << i;
    }
    EXPECT_EQ(row[count], 0xDEADBEEFu) << "nothing past the row";
  }
}

}  // namespace
}  // namespace nirk::player
