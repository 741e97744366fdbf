/*
 * Answers the first mgba the process may execute, trying the entries of `searchPath` in order
 * before `lastDirectory`.
 */
#include "bridge/mgba_locator.hpp"

#include <unistd.h>

#include <sstream>

namespace nirk {

std::optional<std::string> locateMgba(std::string_view searchPath, std::string_view lastDirectory) {
  std::istringstream list(std::string(searchPath) + ":" + std::string(lastDirectory));
  std::string directory;
  while (std::getline(list, directory, ':')) {
    // An empty entry is skipped, not read as the current directory.
    if (directory.empty()) continue;
    const std::string candidate = directory + "/mgba";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

}  // namespace nirk
