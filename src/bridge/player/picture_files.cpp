#include "bridge/player/picture_files.hpp"

#include <gif_lib.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/files/file_replacement.hpp"
#include "platform/files/regular_file.hpp"

namespace nirk::player {
namespace {

// Larger than any frame by far, small enough that a hostile header cannot ask
// for gigabytes.
constexpr int kLargestSide = 4096;

std::optional<Image> readGif(const std::string& path, std::string& error) {
  int status = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &status);
  if (!gif) {
    error = GifErrorString(status) ? GifErrorString(status) : "GIF ilegível";
    return std::nullopt;
  }
  std::unique_ptr<GifFileType, void (*)(GifFileType*)> closer(gif, [](GifFileType* g) {
    int ignored = 0;
    DGifCloseFile(g, &ignored);
  });
  if (gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > kLargestSide ||
      gif->SHeight > kLargestSide) {
    error = "GIF de tamanho inválido";
    return std::nullopt;
  }
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
    error = GifErrorString(gif->Error) ? GifErrorString(gif->Error) : "GIF ilegível";
    return std::nullopt;
  }
  const SavedImage& first = gif->SavedImages[0];
  const ColorMapObject* colours =
      first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
  if (!colours) {
    error = "GIF sem paleta";
    return std::nullopt;
  }
  int transparent = NO_TRANSPARENT_COLOR;
  GraphicsControlBlock control{};
  if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK) transparent = control.TransparentColor;

  Image image;
  image.width = gif->SWidth;
  image.height = gif->SHeight;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  const GifImageDesc& place = first.ImageDesc;
  for (int y = 0; y < place.Height; ++y) {
    for (int x = 0; x < place.Width; ++x) {
      const int sx = place.Left + x, sy = place.Top + y;
      if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
      const int index = first.RasterBits[static_cast<std::size_t>(y) * place.Width + x];
      if (index == transparent || index >= colours->ColorCount) continue;
      const GifColorType c = colours->Colors[index];
      image.pixels[static_cast<std::size_t>(sy) * image.width + sx] =
          (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
    }
  }
  return image;
}

std::optional<Image> readPng(const std::string& path, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = png.message;
    return std::nullopt;
  }
  if (png.width == 0 || png.height == 0 || png.width > kLargestSide || png.height > kLargestSide) {
    png_image_free(&png);
    error = "PNG de tamanho inválido";
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGB;  // what is transparent comes out on black
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&png, &black, rgb.data(), 0, nullptr)) {
    error = png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] =
        (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  }
  return image;
}

}  // namespace

std::optional<Image> readPicture(const std::string& path, std::string& error) {
  unsigned char magic[8] = {};
  ssize_t got = 0;
  {
    vanto::RegularFile file(path);
    if (!file.isOpen()) {
      error = file.reason();
      return std::nullopt;
    }
    do {
      got = ::read(file.descriptor(), magic, sizeof magic);
    } while (got < 0 && errno == EINTR);
  }
  if (got >= 6 && (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0)) {
    return readGif(path, error);
  }
  if (got == 8 && png_sig_cmp(magic, 0, 8) == 0) return readPng(path, error);
  error = "não é um GIF nem um PNG";
  return std::nullopt;
}

bool writePng(const std::string& path, const Image& image, std::string& error) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>(image.pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(image.pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(image.pixels[i]);
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(png, size, 0, rgb.data(), 0, nullptr)) {
    error = png.message;
    return false;
  }
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
    error = png.message;
    return false;
  }
  bytes.resize(size);
  try {
    vanto::replaceFile(path, bytes);
  } catch (const vanto::FileFailure& failure) {
    error = failure.reason;
    return false;
  }
  return true;
}

}  // namespace nirk::player
