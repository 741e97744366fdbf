/*
 * Links the helper program under the name "nirk", points the environment at the link and the
 * record while the members are initialised in their declared order, and later reads the record
 * back.
 */
#include "support/nirk_stand_in.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace vanto::testing {

namespace {

namespace fs = std::filesystem;

// The folder that holds the link, made before PATH names it.
std::string binFolderWithNirk(const fs::path& folder) {
  const fs::path standIn = fs::path(VANTO_BINARY_DIR) / "test-helpers" / "nirk_stand_in";
  if (!fs::exists(standIn)) throw std::runtime_error("no stand-in at " + standIn.string());
  fs::create_directories(folder / "bin");
  fs::create_symlink(standIn, folder / "bin" / "nirk");
  return (folder / "bin").string();
}

std::string searchPathWith(const std::string& first) {
  const char* path = std::getenv("PATH");
  // "/t/bin" before "/usr/bin" gives "/t/bin:/usr/bin"; with PATH unset no colon is added, as an
  // empty entry would mean the current directory.
  return path ? first + ":" + path : first;
}

}  // namespace

NirkStandIn::NirkStandIn(const fs::path& folder)
    : record_(folder / "nirk-args"),
      path_("PATH", searchPathWith(binFolderWithNirk(folder))),
      recordName_("NIRK_ARGS_FILE", record_.string()) {}

std::vector<std::string> NirkStandIn::argumentsReceived() const {
  std::ifstream in(record_);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace vanto::testing
