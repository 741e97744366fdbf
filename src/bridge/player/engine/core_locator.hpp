#pragma once
// Where nirk finds its Game Boy core: mGBA's first, then Gambatte's, each
// looked for in every folder in turn.

#include <optional>
#include <string>
#include <vector>

namespace nirk::player {

// The core files nirk knows, best first.
inline const std::vector<std::string> kCoreFiles = {"mgba_libretro.so", "gambatte_libretro.so"};

// The folders looked in: those of NIRK_CORE_PATH (a ':' list that replaces
// all the others, for tests and for a user's own cores) or else Debian's
// libretro folder and the folder install-deps unpacks the cores into.
std::vector<std::string> coreFolders();

// The first core file found, by kCoreFiles order, then by folder.
std::optional<std::string> locateCore(const std::vector<std::string>& folders);

// Every core file found, one of each name, by kCoreFiles order: a cartridge
// one core mishandles is played on the next.
std::vector<std::string> locateCores(const std::vector<std::string>& folders);

// The first of `folders` that holds the core file `file` ("gambatte_libretro.so").
std::optional<std::string> locateCore(const std::vector<std::string>& folders,
                                      const std::string& file);

}  // namespace nirk::player
