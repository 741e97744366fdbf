#pragma once
// libpng's calls, for the background read and the pictures written: the
// library is opened the first time a PNG is, as most games show and take none.

#include <png.h>

#include <string>

#include "bridge/player/library_calls.hpp"

namespace nirk::player {

#define NIRK_PNG_CALLS(CALL)       \
  CALL(png_create_read_struct)     \
  CALL(png_create_info_struct)     \
  CALL(png_destroy_read_struct)    \
  CALL(png_set_chunk_malloc_max)   \
  CALL(png_set_longjmp_fn)         \
  CALL(png_init_io)                \
  CALL(png_read_info)              \
  CALL(png_get_image_width)        \
  CALL(png_get_image_height)       \
  CALL(png_error)                  \
  CALL(png_set_expand)             \
  CALL(png_set_strip_16)           \
  CALL(png_set_gray_to_rgb)        \
  CALL(png_set_filler)             \
  CALL(png_set_interlace_handling) \
  CALL(png_read_update_info)       \
  CALL(png_read_row)               \
  CALL(png_image_write_to_memory)

struct PngCalls {
  NIRK_PNG_CALLS(NIRK_LIBRARY_FIELD)
};

// The calls, bound once for the process; nothing when libpng is missing.
const PngCalls* pngCalls();

// Why a PNG can be neither read nor written where pngCalls() is nothing.
std::string pngLibraryMissing();

}  // namespace nirk::player
