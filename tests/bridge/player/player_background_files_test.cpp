// The background's files as nirk reads them: a large picture shows in every
// frame exactly as the whole of it would, centred and cut, though only its
// centre is kept; a picture over 4096 points a side is refused before it is
// decoded; of a GIF only the first image is read; a FIFO never blocks; and the
// image libraries' English words never reach the line.

#include <fcntl.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/player/picture_files.hpp"
#include "bridge/player/video_frame.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using nirk::player::Image;

// A colour that tells a point of a large picture: x in the high 12 bits, y in
// the low ones.
std::uint32_t whereColour(int x, int y) {
  return std::uint32_t(x & 0xFFF) << 12 | std::uint32_t(y & 0xFFF);
}

// A GIF's palette can hold 256 colours only: its points tell where they are
// by an index that changes along both sides.
int whereIndex(int x, int y) {
  return (x * 7 + y * 13) & 0xFF;
}
std::uint32_t indexColour(int index) {
  return std::uint32_t(index) << 16 | std::uint32_t(255 - index) << 8 | std::uint32_t(index / 2);
}

void writeWherePng(const fs::path& file, int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels.push_back(whereColour(x, y));
  }
  std::string error;
  ASSERT_TRUE(nirk::player::writePng(file.string(), image, error)) << error;
}

// The same picture as an interlaced PNG, which comes in seven passes.
void writeInterlacedWherePng(const fs::path& file, int width, int height) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> rgb(static_cast<std::size_t>(width) * height * 3);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[y] = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = whereColour(x, y);
      rows[y][3 * x] = static_cast<png_byte>(c >> 16);
      rows[y][3 * x + 1] = static_cast<png_byte>(c >> 8);
      rows[y][3 * x + 2] = static_cast<png_byte>(c);
    }
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  ASSERT_EQ(std::fclose(out), 0);
}

void putPalette(GifFileType* gif, int width, int height) {
  std::vector<GifColorType> colours(256);
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c = indexColour(i);
    colours[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                  static_cast<GifByteType>(c)};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  GifFreeMapObject(map);
}

// A GIF of `width` x `height` whose first image tells where its points are;
// interlaced if asked; `frames` images in all.
void writeWhereGif(const fs::path& file, int width, int height, bool interlaced, int frames = 1) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  putPalette(gif, width, height);
  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  for (int frame = 0; frame < frames; ++frame) {
    EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr);
    const auto put = [&](int y) {
      for (int x = 0; x < width; ++x) line[x] = static_cast<GifPixelType>(whereIndex(x, y));
      EGifPutLine(gif, line.data(), width);
    };
    if (interlaced) {
      for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (int y = start; y < height; y += step) put(y);
      }
    } else {
      for (int y = 0; y < height; ++y) put(y);
    }
  }
  ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
}

std::optional<Image> read(const fs::path& file, std::string& error) {
  return nirk::player::readPicture(file.string(), error);
}

struct LargeCase {
  const char* name;
  int width, height;
  bool gif, interlaced;
  friend void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }
};

class LargeBackground : public ::testing::TestWithParam<LargeCase> {};

// Every mode's frame, and the Super Game Boy's larger one, shows each point of
// the whole picture where centring the whole would put it (and a small
// interlaced one whole).
TEST_P(LargeBackground, ShowsAsTheWholePictureWouldCentredAndCut) {
  const LargeCase& c = GetParam();
  vanto::testing::TempFolder temp;
  const fs::path file = temp / (c.gif ? "big.gif" : "big.png");
  if (c.gif) {
    writeWhereGif(file, c.width, c.height, c.interlaced);
  } else if (c.interlaced) {
    writeInterlacedWherePng(file, c.width, c.height);
  } else {
    writeWherePng(file, c.width, c.height);
  }
  std::string error;
  const std::optional<Image> picture = read(file, error);
  ASSERT_TRUE(picture) << error;
  // Black where the picture, smaller than the frame, does not reach.
  const auto whole = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0u;
    return c.gif ? indexColour(whereIndex(x, y)) : whereColour(x, y);
  };
  for (const int mode : {0, 2, 3, 4}) {
    for (const bool border : {false, true}) {
      nirk::player::FrameComposer composer(mode, picture);
      if (border) composer.fit(256, 224);
      const nirk::player::Picture frame = composer.frame();
      const int left = (frame.width - c.width) / 2, top = (frame.height - c.height) / 2;
      for (const auto& [x, y] : {std::pair{0, 0},
                                 {frame.width - 1, 0},
                                 {0, frame.height - 1},
                                 {frame.width - 1, frame.height - 1},
                                 {frame.width / 2, frame.height / 2}}) {
        ASSERT_EQ(frame.row(y)[x], whole(x - left, y - top))
            << "mode " << mode << (border ? " with the border" : "") << " at " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LargeBackground,
    ::testing::Values(LargeCase{"png_4096_square", 4096, 4096, false, false},
                      LargeCase{"png_odd_sides", 4001, 3001, false, false},
                      LargeCase{"png_just_over_the_kept", 1025, 1026, false, false},
                      LargeCase{"png_interlaced", 2049, 1031, false, true},
                      LargeCase{"png_interlaced_small", 37, 23, false, true},
                      LargeCase{"gif_odd_sides", 2001, 1999, true, false},
                      LargeCase{"gif_interlaced", 3000, 2999, true, true}),
    [](const ::testing::TestParamInfo<LargeCase>& info) { return info.param.name; });

// What a PNG file begins with, up to its IHDR chunk.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  std::string chunk = "IHDR";
  for (const std::uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(side >> shift);
  }
  chunk += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  const auto big = [](std::uint32_t value) {
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
  };
  bytes += big(13) + chunk;
  bytes += big(static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()))));
  return bytes;
}

// A GIF's header and logical screen, with no colour table.
std::string gifHeader(int width, int height) {
  std::string bytes = "GIF89a";
  for (const int side : {width, height}) {
    bytes += static_cast<char>(side & 0xFF);
    bytes += static_cast<char>(side >> 8);
  }
  return bytes + std::string("\x00\x00\x00", 3);
}

struct RefusedCase {
  const char* name;
  std::function<void(const fs::path&)> write;
  const char* reason;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedBackground : public ::testing::TestWithParam<RefusedCase> {};

// Each is refused with the player's own words: a size over the limit before a
// pixel is decoded (the files hold no pixels at all), a damaged or cut file
// without libpng's or giflib's English.
TEST_P(RefusedBackground, IsRefusedWithTheReasonInPortuguese) {
  vanto::testing::TempFolder temp;
  const fs::path file = temp / "background";
  GetParam().write(file);
  std::string error;
  EXPECT_FALSE(read(file, error));
  EXPECT_EQ(error, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedBackground,
    ::testing::Values(
        RefusedCase{"png_too_wide",
                    [](const fs::path& f) { vanto::testing::writeFile(f, pngHeader(4097, 10)); },
                    "a imagem tem 4097x10 pontos; o fundo vai até 4096x4096"},
        RefusedCase{"png_as_large_as_its_format_allows",
                    [](const fs::path& f) {
                      vanto::testing::writeFile(f, pngHeader(0x7fffffff, 0x7fffffff));
                    },
                    "a imagem tem 2147483647x2147483647 pontos; o fundo vai até 4096x4096"},
        RefusedCase{"gif_screen_too_tall",
                    [](const fs::path& f) { vanto::testing::writeFile(f, gifHeader(10, 5000)); },
                    "a imagem tem 10x5000 pontos; o fundo vai até 4096x4096"},
        RefusedCase{"gif_image_larger_than_the_limit",
                    [](const fs::path& f) {
                      // An image descriptor of 65535 x 65535 in a small screen.
                      vanto::testing::writeFile(
                          f, gifHeader(10, 10) + std::string("\x2c\0\0\0\0\xff\xff\xff\xff\0", 10));
                    },
                    "a imagem tem 65535x65535 pontos; o fundo vai até 4096x4096"},
        RefusedCase{"png_damaged",
                    [](const fs::path& f) {
                      writeWherePng(f, 64, 64);
                      std::string bytes = vanto::testing::readFile(f);
                      bytes[bytes.size() - 20] ^= 0x55;  // inside the last IDAT: its CRC fails
                      vanto::testing::writeFile(f, bytes);
                    },
                    "o PNG está danificado ou cortado"},
        RefusedCase{"png_cut",
                    [](const fs::path& f) {
                      writeWherePng(f, 64, 64);
                      const std::string bytes = vanto::testing::readFile(f);
                      vanto::testing::writeFile(f, bytes.substr(0, bytes.size() / 2));
                    },
                    "o PNG está danificado ou cortado"},
        RefusedCase{"gif_cut",
                    [](const fs::path& f) {
                      writeWhereGif(f, 64, 64, false);
                      const std::string bytes = vanto::testing::readFile(f);
                      vanto::testing::writeFile(f, bytes.substr(0, bytes.size() / 2));
                    },
                    "o GIF está cortado"},
        RefusedCase{"neither",
                    [](const fs::path& f) { vanto::testing::writeFile(f, "BM not a GIF"); },
                    "não é um GIF nem um PNG"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// An animation is read up to its first image only: what comes after it, here
// a second frame cut short, is never looked at.
TEST(BackgroundFiles, OnlyTheFirstImageOfAGifIsRead) {
  vanto::testing::TempFolder temp;
  const fs::path file = temp / "anim.gif";
  writeWhereGif(file, 40, 30, false, 2);
  const std::string bytes = vanto::testing::readFile(file);
  vanto::testing::writeFile(file, bytes.substr(0, bytes.size() - 200));
  std::string error;
  const std::optional<Image> picture = read(file, error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width, 40);
  EXPECT_EQ(picture->pixels[static_cast<std::size_t>(29) * 40 + 39],
            indexColour(whereIndex(39, 29)));
}

// A FIFO, a device or a folder is refused as soon as it is opened.
TEST(BackgroundFiles, WhatIsNoRegularFileIsRefusedAtOnce) {
  vanto::testing::TempFolder temp;
  ASSERT_EQ(::mkfifo((temp / "fifo.png").c_str(), 0600), 0);
  for (const fs::path& file : {temp / "fifo.png", fs::path("/dev/zero"), temp.path()}) {
    std::string error;
    EXPECT_FALSE(read(file, error)) << file;
    EXPECT_FALSE(error.empty()) << file;
  }
}

}  // namespace
