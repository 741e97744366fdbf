/*
 * Opens libraries at run time; after a failed open every lookup gives null.
 */
#include "bridge/player/library_calls.hpp"

#include <dlfcn.h>

namespace nirk::player {

// RTLD_NOW makes unresolved functions fail the open, not a later call.
LibraryBinder::LibraryBinder(const char* fileName)
    : library_(dlopen(fileName, RTLD_NOW | RTLD_LOCAL)), complete_(library_ != nullptr) {}

std::string libraryMissing(const char* fileName) {
  return std::string("falta a biblioteca ") + fileName;
}

void* LibraryBinder::symbol(const char* name) const {
  return library_ ? dlsym(library_, name) : nullptr;
}

}  // namespace nirk::player
