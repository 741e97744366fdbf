/*
 * Lists the folders to search and finds readable core files in them. The file name is the outer
 * loop and the folder the inner one. The first name in the last folder therefore still wins over
 * the second name in the first.
 */
#include "bridge/player/engine/core_locator.hpp"

#include <unistd.h>

#include <cstdlib>

namespace nirk::player {

std::vector<std::string> coreFolders() {
  std::vector<std::string> folders;
  const char* path = std::getenv("NIRK_CORE_PATH");
  if (path && *path) {
    std::string list = path;
    std::size_t start = 0;
    // Empty entries are dropped: "/a::/b" gives "/a" and "/b". A list of colons alone gives no
    // folders, and the built-in ones are not added.
    while (start <= list.size()) {
      const std::size_t colon = std::min(list.find(':', start), list.size());
      if (colon > start) folders.push_back(list.substr(start, colon - start));
      start = colon + 1;
    }
    return folders;
  }
  folders.push_back(NIRK_DEBIAN_CORE_FOLDER);
#ifdef NIRK_UNPACKED_CORE_FOLDER
  folders.push_back(NIRK_UNPACKED_CORE_FOLDER);
#endif
  return folders;
}

std::optional<std::string> locateCore(const std::vector<std::string>& folders) {
  for (const std::string& file : kCoreFiles) {
    if (std::optional<std::string> found = locateCore(folders, file)) return found;
  }
  return std::nullopt;
}

std::vector<std::string> locateCores(const std::vector<std::string>& folders) {
  std::vector<std::string> found;
  for (const std::string& file : kCoreFiles) {
    if (std::optional<std::string> core = locateCore(folders, file)) found.push_back(*core);
  }
  return found;
}

std::optional<std::string> locateCore(const std::vector<std::string>& folders,
                                      const std::string& file) {
  for (const std::string& folder : folders) {
    const std::string candidate = folder + "/" + file;
    // Only read permission is tested here; whether the file is a core shows when it is opened.
    if (access(candidate.c_str(), R_OK) == 0) return candidate;
  }
  return std::nullopt;
}

}  // namespace nirk::player
