/*
 * Binds libpng's calls through the shared loader; the binding and the message for its failure use
 * the same library name.
 */
#include "bridge/player/png_calls.hpp"

namespace nirk::player {
namespace {

constexpr const char* kPngLibrary = "libpng16.so.16";

}  // namespace

const PngCalls* pngCalls() {
  return boundCalls<PngCalls>(kPngLibrary, [](LibraryBinder& binder, PngCalls& calls) {
    NIRK_PNG_CALLS(NIRK_LIBRARY_BIND)
  });
}

std::string pngLibraryMissing() {
  return libraryMissing(kPngLibrary);
}

}  // namespace nirk::player
