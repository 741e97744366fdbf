// The first image of a GIF, read line by line from its file: an animation's
// later frames are never read, and of a large picture only the lines and
// points a frame can show are kept.

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bridge/player/library_calls.hpp"
#include "bridge/player/picture_decoding.hpp"

namespace nirk::player {
namespace {

// giflib is opened the first time a GIF is read, as most games show none.
constexpr const char* kGifLibrary = "libgif.so.7";

#define NIRK_GIF_CALLS(CALL) \
  CALL(DGifOpenFileHandle)   \
  CALL(DGifCloseFile)        \
  CALL(DGifGetRecordType)    \
  CALL(DGifGetExtension)     \
  CALL(DGifGetExtensionNext) \
  CALL(DGifExtensionToGCB)   \
  CALL(DGifGetImageDesc)     \
  CALL(DGifGetLine)

struct GifCalls {
  NIRK_GIF_CALLS(NIRK_LIBRARY_FIELD)
};

const GifCalls* gifCalls() {
  return boundCalls<GifCalls>(kGifLibrary, [](LibraryBinder& binder, GifCalls& calls) {
    NIRK_GIF_CALLS(NIRK_LIBRARY_BIND)
  });
}

#undef NIRK_GIF_CALLS

// giflib's reasons are English; these are the player's.
std::string gifReason(int code) {
  switch (code) {
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
      return "o GIF está cortado";
    case D_GIF_ERR_NOT_GIF_FILE:
      return "não é um GIF";
    case D_GIF_ERR_NO_COLOR_MAP:
      return "GIF sem paleta";
    case D_GIF_ERR_NOT_ENOUGH_MEM:
      return "falta memória";
    default:
      return "o GIF está danificado";
  }
}

using GifCloser = void (*)(GifFileType*);

void closeGif(GifFileType* gif) {
  int ignored = 0;
  gifCalls()->DGifCloseFile(gif, &ignored);
}

// The extensions before the first image, of which only the transparent
// colour of its graphic control counts.
bool readUpToTheFirstImage(const GifCalls& lib, GifFileType* gif, int& transparent,
                           std::string& error) {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (lib.DGifGetRecordType(gif, &type) == GIF_ERROR) {
      error = gifReason(gif->Error);
      return false;
    }
    if (type == IMAGE_DESC_RECORD_TYPE) return true;
    if (type == TERMINATE_RECORD_TYPE) {
      error = "o GIF não tem imagem";
      return false;
    }
    if (type != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* block = nullptr;
    if (lib.DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
      error = gifReason(gif->Error);
      return false;
    }
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
      GraphicsControlBlock control{};
      if (lib.DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
        transparent = control.TransparentColor;
      }
    }
    while (block != nullptr) {
      if (lib.DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
        error = gifReason(gif->Error);
        return false;
      }
    }
  }
}

}  // namespace

std::optional<Image> decodeGif(int fd, std::string& error) {
  const GifCalls* calls = gifCalls();
  if (!calls) {
    error = libraryMissing(kGifLibrary);
    return std::nullopt;
  }
  const GifCalls& lib = *calls;
  const int own = ::dup(fd);  // giflib closes the descriptor it is given
  if (own < 0) {
    error = "falta memória";
    return std::nullopt;
  }
  ::lseek(own, 0, SEEK_SET);
  int status = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(lib.DGifOpenFileHandle(own, &status), closeGif);
  if (!gif) {  // giflib has closed the descriptor
    error = gifReason(status);
    return std::nullopt;
  }
  const int width = gif->SWidth, height = gif->SHeight;
  if (width <= 0 || height <= 0 || width > kLargestPictureSide || height > kLargestPictureSide) {
    error = pictureSizeRefusal(width, height);
    return std::nullopt;
  }
  int transparent = NO_TRANSPARENT_COLOR;
  if (!readUpToTheFirstImage(lib, gif.get(), transparent, error)) return std::nullopt;
  // giflib reads the image's place and size before it looks further, and may
  // refuse a size it cannot hold: the size is then the reason.
  const bool described = lib.DGifGetImageDesc(gif.get()) != GIF_ERROR;
  const GifImageDesc place = gif->Image;
  if (place.Width <= 0 || place.Height <= 0 || place.Width > kLargestPictureSide ||
      place.Height > kLargestPictureSide) {
    error = pictureSizeRefusal(place.Width, place.Height);
    return std::nullopt;
  }
  if (!described) {
    error = gifReason(gif->Error);
    return std::nullopt;
  }
  const ColorMapObject* colours = place.ColorMap ? place.ColorMap : gif->SColorMap;
  if (!colours) {
    error = gifReason(D_GIF_ERR_NO_COLOR_MAP);
    return std::nullopt;
  }

  const KeptSpan columns = keptSpan(width), rows = keptSpan(height);
  Image image;
  image.width = columns.count;
  image.height = rows.count;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  std::vector<GifPixelType> line(static_cast<std::size_t>(place.Width));
  // An interlaced image comes in four passes of every eighth, fourth and
  // second line.
  constexpr int kPassStart[4] = {0, 4, 2, 1};
  constexpr int kPassStep[4] = {8, 8, 4, 2};
  const int passes = place.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = place.Interlace ? kPassStart[pass] : 0;
    const int step = place.Interlace ? kPassStep[pass] : 1;
    // Lines after the last kept one are read only where a later pass comes back.
    const int last = place.Interlace ? place.Height
                                     : std::min(place.Height, rows.first + rows.count - place.Top);
    for (int y = start; y < last; y += step) {
      if (lib.DGifGetLine(gif.get(), line.data(), place.Width) == GIF_ERROR) {
        error = gifReason(gif->Error);
        return std::nullopt;
      }
      const int row = place.Top + y - rows.first;
      if (row < 0 || row >= image.height) continue;
      for (int x = 0; x < place.Width; ++x) {
        const int column = place.Left + x - columns.first;
        if (column < 0 || column >= image.width) continue;
        const int index = line[static_cast<std::size_t>(x)];
        if (index == transparent || index >= colours->ColorCount) continue;
        const GifColorType c = colours->Colors[index];
        image.pixels[static_cast<std::size_t>(row) * image.width + column] =
            (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
      }
    }
  }
  return image;
}

}  // namespace nirk::player
