// A PNG read row by row from its file, through libpng's own interface: the
// size is checked before a pixel is decoded, and of a large picture only the
// rows a frame can show are kept. What is transparent comes out on black.

#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bridge/player/picture_decoding.hpp"
#include "bridge/player/png_calls.hpp"

namespace nirk::player {
namespace {

// libpng ends a failed read by a long jump back to where the read began; what
// the read makes lives here, on the heap, so that the jump passes over no
// object of ours. Its messages are English, and are not shown.
struct PngRead {
  std::FILE* file = nullptr;
  std::vector<std::uint8_t> scratch;  // a row not kept
  std::vector<std::uint8_t> kept;     // the kept rows, whole, as RGBA
  Image image;
  const char* failure = "o PNG está danificado ou cortado";

  ~PngRead() {
    if (file) std::fclose(file);
  }
};

// png_jmpbuf's own, through the calls opened.
std::jmp_buf& jumpBack(const PngCalls& lib, png_structp png) {
  return *lib.png_set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf));
}

void onError(png_structp png, png_const_charp) {
  std::longjmp(jumpBack(*pngCalls(), png), 1);
}

void onWarning(png_structp, png_const_charp) {}

// The decoding itself, which libpng may leave by its jump at any call: it
// holds nothing of its own that would need an end.
void decode(const PngCalls& lib, png_structp png, png_infop info, PngRead& read) {
  lib.png_init_io(png, read.file);
  lib.png_read_info(png, info);
  const png_uint_32 width = lib.png_get_image_width(png, info);
  const png_uint_32 height = lib.png_get_image_height(png, info);
  // The header's size was checked before libpng read it; a file whose header
  // is not first, which libpng refuses, is the only one to look at again.
  if (width == 0 || height == 0 || width > kLargestPictureSide || height > kLargestPictureSide) {
    lib.png_error(png, "size");
  }
  // Every kind of PNG as 8-bit RGBA.
  lib.png_set_expand(png);
  lib.png_set_strip_16(png);
  lib.png_set_gray_to_rgb(png);
  lib.png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = lib.png_set_interlace_handling(png);
  lib.png_read_update_info(png, info);

  const KeptSpan columns = keptSpan(static_cast<int>(width));
  const KeptSpan rows = keptSpan(static_cast<int>(height));
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  read.failure = "falta memória";
  read.scratch.resize(rowBytes);
  // The kept rows stay whole while the passes of an interlaced picture fill
  // them in.
  read.kept.assign(rowBytes * static_cast<std::size_t>(rows.count), 0);
  read.failure = "o PNG está danificado ou cortado";
  // Rows after the last kept one are read only where a later pass comes back.
  const png_uint_32 last = passes > 1 ? height : static_cast<png_uint_32>(rows.first + rows.count);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < last; ++y) {
      const int row = static_cast<int>(y) - rows.first;
      std::uint8_t* into = row >= 0 && row < rows.count
                               ? read.kept.data() + rowBytes * static_cast<std::size_t>(row)
                               : read.scratch.data();
      lib.png_read_row(png, into, nullptr);
    }
  }
  // The rest of the file (its last rows, its text, its end) is not needed.
  read.image.width = columns.count;
  read.image.height = rows.count;
  read.image.pixels.resize(static_cast<std::size_t>(columns.count) * rows.count);
  for (int row = 0; row < rows.count; ++row) {
    const std::uint8_t* from = read.kept.data() + rowBytes * static_cast<std::size_t>(row) +
                               static_cast<std::size_t>(columns.first) * 4;
    std::uint32_t* to = read.image.pixels.data() + static_cast<std::size_t>(row) * columns.count;
    for (int x = 0; x < columns.count; ++x, from += 4) {
      const unsigned alpha = from[3];
      const auto over = [alpha](unsigned value) { return (value * alpha + 127) / 255; };
      to[x] = (std::uint32_t{over(from[0])} << 16) | (std::uint32_t{over(from[1])} << 8) |
              over(from[2]);
    }
  }
}

// The size a PNG's header gives, read before libpng reads anything: it comes
// first, in the IHDR chunk right after the signature. False when the file
// does not begin so, which libpng will then refuse.
bool headerSize(int fd, std::uint32_t& width, std::uint32_t& height) {
  unsigned char header[24];
  if (::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return false;
  if (std::memcmp(header + 12, "IHDR", 4) != 0) return false;
  const auto big = [&header](int at) {
    return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
           std::uint32_t{header[at + 2]} << 8 | header[at + 3];
  };
  width = big(16);
  height = big(20);
  return true;
}

}  // namespace

std::optional<Image> decodePng(int fd, std::string& error) {
  std::uint32_t width = 0, height = 0;
  if (headerSize(fd, width, height) &&
      (width == 0 || height == 0 || width > kLargestPictureSide || height > kLargestPictureSide)) {
    error = pictureSizeRefusal(width, height);
    return std::nullopt;
  }
  const PngCalls* calls = pngCalls();
  if (!calls) {
    error = pngLibraryMissing();
    return std::nullopt;
  }
  const PngCalls& lib = *calls;
  const auto read = std::make_unique<PngRead>();
  const int own = ::dup(fd);
  if (own < 0 || (read->file = ::fdopen(own, "rb")) == nullptr) {
    if (own >= 0) ::close(own);
    error = "falta memória";
    return std::nullopt;
  }
  std::rewind(read->file);
  png_structp png = lib.png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
  png_infop info = png ? lib.png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    lib.png_destroy_read_struct(&png, &info, nullptr);
    error = "falta memória";
    return std::nullopt;
  }
  // No chunk before the picture's own needs more, and libpng would otherwise
  // take what a hostile file asks for.
  lib.png_set_chunk_malloc_max(png, 1024 * 1024);
  if (setjmp(jumpBack(lib, png))) {
    lib.png_destroy_read_struct(&png, &info, nullptr);
    error = read->failure;
    return std::nullopt;
  }
  decode(lib, png, info, *read);
  lib.png_destroy_read_struct(&png, &info, nullptr);
  return std::move(read->image);
}

}  // namespace nirk::player
