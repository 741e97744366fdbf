/*
 * Converts between one-byte palette indices and PNG files through libpng. Each public function
 * opens the file and owns all memory, and calls a helper that does the libpng work and answers
 * false with a message in PngErrors; the public function then throws. Writing stores indices and
 * palette directly and renames a finished temporary into place. Reading has libpng expand the
 * image to RGB and then looks each colour up in kPalette.
 */
#include "platform/headless/png_image.hpp"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/errors.hpp"

namespace vanto {
namespace {

// The result of fclose is lost here, so this serves reading and early exits; writeIndexedPng()
// closes its file itself to see that result.
struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file) std::fclose(file);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp. The functions that call into it keep only
// trivially destructible locals, so the jump skips no destructor; the message is
// kept here and turned into an exception once libpng is done.
struct PngErrors {
  char message[256] = "";
};

// libpng requires that an error handler does not return. The jump lands at the setjmp of the
// helper that is running, which frees the libpng structs and answers false. A message longer than
// 255 characters is cut.
void recordError(png_structp png, png_const_charp message) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  std::snprintf(errors->message, sizeof errors->message, "%s", message ? message : "libpng error");
  png_longjmp(png, 1);
}

// Takes the place of libpng's default handler, which prints to stderr; a warning does not stop the
// work.
void ignoreWarning(png_structp, png_const_charp) {}

PlatformError errorFor(const std::string& path, const std::string& action,
                       const std::string& reason) {
  return PlatformError{"cannot " + action + " " + path + ": " + reason};
}

bool writePng(std::FILE* file, const std::uint8_t* pixels, PngErrors& errors) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, recordError, ignoreWarning);
  if (!png) {
    std::snprintf(errors.message, sizeof errors.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // png and info get their values before setjmp and are not changed until they are destroyed, so
  // both are still defined after a jump back. When info is null, setjmp is not reached and the
  // message has to be set by hand.
  if (!info || setjmp(png_jmpbuf(png))) {
    if (!info) std::snprintf(errors.message, sizeof errors.message, "out of memory");
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, Raster::kWidth, Raster::kHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  // A palette entry holds red, green and blue from high to low, and each cast keeps the lowest 8
  // bits: 0xAA5500 would give 0xAA, 0x55 and 0x00.
  for (int i = 0; i < 16; ++i) {
    palette[i].red = static_cast<png_byte>(kPalette[i] >> 16);
    palette[i].green = static_cast<png_byte>(kPalette[i] >> 8);
    palette[i].blue = static_cast<png_byte>(kPalette[i]);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  // At 8 bits a pixel a row is exactly kWidth bytes, so row y starts at y * kWidth.
  for (int y = 0; y < Raster::kHeight; ++y) {
    // libpng takes a non-const row but only reads it.
    png_write_row(png, const_cast<png_bytep>(pixels + y * Raster::kWidth));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Reads the whole image as 8-bit RGB into `rgb`, which `allocate(width, height)`
// sizes once the header is known and which answers nullptr to refuse the size.
template <typename Allocate>
bool readPngRgb(std::FILE* file, PngErrors& errors, Allocate& allocate) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, recordError, ignoreWarning);
  if (!png) {
    std::snprintf(errors.message, sizeof errors.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    if (!info) std::snprintf(errors.message, sizeof errors.message, "out of memory");
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  // Whatever the file holds, read it as 8-bit RGB; the caller maps the colours back.
  png_set_expand(png);
  // Of a 16-bit sample only the high byte is kept.
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  // Applies the conversions above to info; without this call the row size checked below would
  // describe the file's own layout.
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  png_bytep* rows = nullptr;
  // The caller sizes its rows for 3 bytes a pixel, so any other layout must be refused before
  // libpng writes into them: a width of 320 has to give 960 bytes. The memory belongs to vectors
  // in the caller, so a jump out of the reading skips no destructor.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 3 ||
      !(rows = allocate(width, height))) {
    std::snprintf(errors.message, sizeof errors.message, "unsupported image layout or size");
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Only an exact match counts, and the first one wins. The result 255 cannot be confused with an
// index, as those end at 15.
std::uint8_t paletteIndex(const std::uint8_t* rgb) {
  const std::uint32_t colour =
      (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
  for (int i = 0; i < 16; ++i) {
    if (kPalette[i] == colour) return static_cast<std::uint8_t>(i);
  }
  return 255;
}

}  // namespace

void writeIndexedPng(const std::string& path, const Raster& raster) {
  // The same directory keeps the rename on one file system.
  const std::string temporary = path + ".tmp";
  File file(std::fopen(temporary.c_str(), "wb"));
  if (!file) throw errorFor(path, "write", std::strerror(errno));
  PngErrors errors;
  std::string reason;
  // libpng writes into the stdio buffer, so a full disk may show up only at the flush or at the
  // close; both are checked before the rename.
  if (!writePng(file.get(), raster.data(), errors)) {
    reason = errors.message;
  } else if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
    reason = std::strerror(errno);
  }
  // release() keeps FileCloser from closing the file again. The close comes first in the condition
  // so that it happens after an earlier failure too, whose reason is then kept.
  if (std::fclose(file.release()) != 0 && reason.empty()) reason = std::strerror(errno);
  if (reason.empty()) {
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (!error) return;
    reason = error.message();
  }
  // Every failure after the open arrives here, so the temporary is removed before the throw.
  std::remove(temporary.c_str());
  throw errorFor(path, "write", reason);
}

std::optional<std::vector<std::uint8_t>> readIndexedPng(const std::string& path, int& width,
                                                        int& height) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    if (errno == ENOENT) return std::nullopt;
    throw errorFor(path, "read", std::strerror(errno));
  }
  // Large enough for any screen the tests keep; a bigger one is not ours.
  constexpr png_uint_32 kLargestSide = 8192;
  std::vector<std::uint8_t> rgb;
  std::vector<png_bytep> rows;
  auto allocate = [&](png_uint_32 w, png_uint_32 h) -> png_bytep* {
    // The limit also bounds the allocation: 8192 * 8192 * 3 is 201326592 bytes.
    if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) return nullptr;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    // rgb must reach its final size before the row pointers are taken, since a later resize could
    // move the bytes they point to. With w = 320, row 2 starts at byte 1920.
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgb.data() + static_cast<std::size_t>(y) * w * 3;
    return rows.data();
  };
  PngErrors errors;
  if (!readPngRgb(file.get(), errors, allocate)) throw errorFor(path, "read", errors.message);

  // allocate has set width and height by now, because a successful read always passes through it.
  // The cast makes the multiplication run in size_t.
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = paletteIndex(&rgb[3 * i]);
  return indices;
}

}  // namespace vanto
