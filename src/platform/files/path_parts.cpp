/*
 * Splits a name by its text alone, without asking the disk, so the file need not exist.
 */
#include "platform/files/path_parts.hpp"

#include <filesystem>

namespace vanto {

std::string directoryPartOf(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(name).parent_path();
  return dir.empty() ? std::string(".") : dir.string();
}

std::string leafOf(const std::string& name) {
  // Empty when the name ends in '/'.
  return std::filesystem::path(name).filename().string();
}

}  // namespace vanto
