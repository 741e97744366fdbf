/*
 * Tells a GIF from a PNG by the file's first bytes, whatever its name, and hands the descriptor to
 * the matching decoder; the other way, packs an image into an RGB PNG. Reading by path only opens
 * the file, then goes the way of an open descriptor. The span and the size refusal are helpers for
 * the decoders.
 */
#include "bridge/player/picture_files.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "bridge/player/picture_decoding.hpp"
#include "bridge/player/png_calls.hpp"
#include "platform/files/file_replacement.hpp"
#include "platform/files/regular_file.hpp"

namespace nirk::player {

KeptSpan keptSpan(int whole) {
  if (whole <= kKeptPictureSide) return {0, whole};
  // An odd excess costs one point to keep the parity: 1025 gives 1023 from point 1, 1030 gives
  // 1024 from point 3.
  const int count = kKeptPictureSide - (whole - kKeptPictureSide) % 2;
  return {(whole - count) / 2, count};
}

std::string pictureSizeRefusal(long width, long height) {
  return "a imagem tem " + std::to_string(width) + "x" + std::to_string(height) +
         " pontos; o fundo vai até " + std::to_string(kLargestPictureSide) + "x" +
         std::to_string(kLargestPictureSide);
}

std::optional<Image> readPicture(const std::string& path, std::string& error) {
  const vanto::RegularFile file(path);
  if (!file.isOpen()) {
    error = file.reason();
    return std::nullopt;
  }
  return readPictureFrom(file.descriptor(), error);
}

std::optional<Image> readPictureFrom(int fd, std::string& error) {
  unsigned char magic[8] = {};
  ssize_t got = 0;
  do {
    // Reads at offset 0 without moving the descriptor's own position; a signal's interruption is
    // retried.
    got = ::pread(fd, magic, sizeof magic, 0);
  } while (got < 0 && errno == EINTR);
  if (got >= 6 && (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0)) {
    return decodeGif(fd, error);
  }
  if (got == 8 && std::memcmp(magic, "\x89PNG\r\n\x1a\n", 8) == 0) return decodePng(fd, error);
  error = "não é um GIF nem um PNG";
  return std::nullopt;
}

bool writePng(const std::string& path, const Image& image, std::string& error) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  // Bounded by the pixels, while `rgb` is sized from the sides: there must be no more pixels than
  // width times height.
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
  // libpng's own words are English: the only way this fails is a picture it
  // cannot hold, or memory it cannot have.
  const PngCalls* lib = pngCalls();
  if (!lib) {
    error = pngLibraryMissing();
    return false;
  }
  png_alloc_size_t size = 0;
  // With no buffer, libpng only works out the size; the second call writes. A row stride of 0
  // means rows packed tight, as `rgb` is.
  if (!lib->png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    error = "não foi possível fazer o PNG";
    return false;
  }
  std::vector<std::uint8_t> bytes(size);
  if (!lib->png_image_write_to_memory(&png, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
    error = "não foi possível fazer o PNG";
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
